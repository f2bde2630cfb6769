// Small helpers over the game's lists and fixed arrays.
#pragma once

#include <array>
#include <cstddef>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace game {

class CollectionsExtensions {
public:
    CollectionsExtensions() = delete;

    // Takes the element at `index` out of the list and returns it; later elements move down one.
    // An index outside the list is logged and gives T{} with the list unchanged.
    template <class T>
    static T RemoveAndGetItem(std::vector<T>& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            // Built with += : g++ 12 gives a false -Wrestrict on `"literal" + std::string`.
            std::string message = "CollectionsExtensions::RemoveAndGetItem: index ";
            message += std::to_string(index);
            message += " is outside a list of ";
            message += std::to_string(list.size());
            message += " items; nothing removed";
            engine::Log::Error(message);
            return T{};
        }
        T item = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return item;
    }

    // True for no list at all or a list without elements.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }
    template <class T, std::size_t N>
    static bool IsNullOrEmpty(const std::array<T, N>* array) {
        return array == nullptr || array->empty();
    }
    template <class T, std::size_t EXTENT>
    static bool IsNullOrEmpty(std::span<T, EXTENT> items) {
        return items.empty();
    }

    // Index of the first element the predicate accepts, or -1 when none does.
    template <std::ranges::forward_range Items, class Predicate>
    static int IndexOf(const Items& items, Predicate predicate) {
        int index = 0;
        for (const auto& item : items) {
            if (predicate(item)) {
                return index;
            }
            ++index;
        }
        return -1;
    }

    // Whether any element compares equal (operator==) to `item`.
    template <std::ranges::forward_range Items, class T>
    static bool Contains(const Items& items, const T& item) {
        for (const auto& element : items) {
            if (element == item) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace game
