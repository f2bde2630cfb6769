// InstanceBuffer: streamed per-instance attributes.
#include "engine/renderer/instance_buffer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>

namespace engine {

// Layout order is also the order of the floats within an instance. A 4 x 4 attribute followed by a
// 3 x 3 one gives a stride of 16 + 9 = 25. The sum must not be zero, as Count divides by it.
InstanceBuffer::InstanceBuffer(std::vector<Attribute> layout) : _layout(std::move(layout)) {
    for (const Attribute& attribute : _layout) {
        _stride += static_cast<size_t>(attribute.columns * attribute.components);
    }
}

InstanceBuffer::~InstanceBuffer() {
    if (_buffer != 0) {
        glDeleteBuffers(1, &_buffer);
    }
}

// Growing the array may move it, which is why earlier pointers stop being valid. The new floats
// start at zero.
float* InstanceBuffer::Append() {
    const size_t start = _data.size();
    _data.resize(start + _stride);
    return _data.data() + start;
}

void InstanceBuffer::Upload() {
    if (_buffer == 0) {
        glGenBuffers(1, &_buffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // At least doubling keeps reallocations rare: with room for 100 floats, 120 give a capacity of
    // 200, while 250 would give 250.
    if (_data.size() > _capacity) {
        _capacity = std::max(_data.size(), _capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(float)), nullptr,
                     GL_STREAM_DRAW);
    }
    if (!_data.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_data.size() * sizeof(float)),
                        _data.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Offsets are counted in floats and turned into bytes at the call. With a stride of 25, first = 2
// starts at float 50, byte 200; a mat4 then takes bytes 200, 216, 232 and 248, and a following
// mat3 takes 264, 276 and 288.
void InstanceBuffer::Bind(size_t first) const {
    const auto strideBytes = static_cast<GLsizei>(_stride * sizeof(float));
    size_t offset = first * _stride;
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    for (const Attribute& attribute : _layout) {
        for (int column = 0; column < attribute.columns; ++column) {
            const GLuint slot = attribute.firstSlot + static_cast<GLuint>(column);
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, attribute.components, GL_FLOAT, GL_FALSE, strideBytes,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            glVertexAttribDivisor(slot, 1);
            offset += static_cast<size_t>(attribute.components);
        }
    }
    // Each pointer call has already recorded the buffer in the vertex array, so clearing this
    // binding does not detach it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Must run with the same vertex array bound as in Bind, since both the enable flags and the
// divisors are stored there.
void InstanceBuffer::Unbind() const {
    for (const Attribute& attribute : _layout) {
        for (int column = 0; column < attribute.columns; ++column) {
            const GLuint slot = attribute.firstSlot + static_cast<GLuint>(column);
            glVertexAttribDivisor(slot, 0);
            glDisableVertexAttribArray(slot);
        }
    }
}

}  // namespace engine
