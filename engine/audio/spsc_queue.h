// A fixed ring of values handed from one producer thread to one consumer thread without locks:
// the producer only writes the tail, the consumer only the head, each published with release and
// read with acquire. Neither side ever waits or allocates: a push into a full ring fails and a pop
// from an empty one finds nothing. One slot stays free, so a ring holds Capacity - 1 values.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

template <class T, size_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                  "SpscQueue: the capacity must be a power of two");
    static_assert(std::atomic<size_t>::is_always_lock_free,
                  "SpscQueue: needs lock-free atomic indices");

public:
    // Producer side. False, and nothing stored, when the ring is full.
    bool TryPush(const T& value) {
        const size_t tail = _tail.load(std::memory_order_relaxed);
        const size_t next = (tail + 1) & MASK;
        if (next == _head.load(std::memory_order_acquire)) {
            return false;
        }
        _items[tail] = value;
        _tail.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the ring is empty.
    bool TryPop(T& value) {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) {
            return false;
        }
        value = _items[head];
        _head.store((head + 1) & MASK, std::memory_order_release);
        return true;
    }

    // A snapshot; exact only on a side's own thread while the other side is idle.
    size_t Size() const {
        return (_tail.load(std::memory_order_acquire) - _head.load(std::memory_order_acquire)) &
               MASK;
    }

private:
    static constexpr size_t MASK = Capacity - 1;

    std::array<T, Capacity> _items{};
    // Apart so that the two threads do not share a cache line.
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
};

}  // namespace engine
