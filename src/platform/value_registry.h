#pragma once

// Value objects (pictures, fonts) under numbers, with the number rules of every object: making
// one under a number in use replaces the old one, NEW_NUMBER asks for an assigned one. Nothing to
// destroy. Inside platform/ only.

#include "platform/numbers.h"

#include <map>
#include <utility>

namespace platform {

template <class T> class ValueRegistry {
public:
    // Returns the number the value got.
    int put(int number, T value) {
        if (number == NEW_NUMBER) {
            while (values_.count(nextAssigned_))
                ++nextAssigned_;
            number = nextAssigned_++;
        }
        values_[number] = std::move(value);
        return number;
    }
    const T* find(int number) const {
        auto it = values_.find(number);
        return it == values_.end() ? nullptr : &it->second;
    }
    void erase(int number) { values_.erase(number); }
    void clear() { values_.clear(); }

private:
    std::map<int, T> values_;
    int nextAssigned_ = FIRST_ASSIGNED_NUMBER;
};

} // namespace platform
