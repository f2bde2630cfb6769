// Per-instance data for instanced draws: the CPU side collects a fixed number of floats per
// instance each frame into a reused array, Upload sends the frame's instances to one GL buffer
// (grown, never shrunk), and Bind points a bound vertex array's instance attributes at a run of
// them. GL ES 3.0 has no base instance, so a run starts by offsetting the attribute pointers.
//
// Needs a current GL ES 3.0 context for Upload, Bind, Unbind and destruction.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class InstanceBuffer {
public:
    // One attribute of an instance: `columns` consecutive slots from `firstSlot`, each of
    // `components` floats (a mat4 is 4 columns of 4, a vec3 is 1 column of 3).
    struct Attribute {
        unsigned firstSlot = 0;
        int columns = 1;
        int components = 4;
    };

    explicit InstanceBuffer(std::vector<Attribute> layout);
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    // Floats per instance, the sum of every attribute's columns times components.
    size_t Stride() const { return _stride; }
    size_t Count() const { return _data.size() / _stride; }

    void Clear() { _data.clear(); }
    // Room for one more instance; the caller fills Stride() floats. Valid until the next Append.
    float* Append();

    // Sends the instances collected since Clear to the GL buffer.
    void Upload();
    // Points the instance attributes of the currently bound vertex array at instances
    // [first, first + n) of the uploaded data, advancing once per instance.
    void Bind(size_t first) const;
    // Turns the instance attributes off again, so the vertex array draws without them.
    void Unbind() const;

private:
    std::vector<Attribute> _layout;
    size_t _stride = 0;
    std::vector<float> _data;
    unsigned _buffer = 0;
    size_t _capacity = 0;  // floats the GL buffer has room for
};

}  // namespace engine
