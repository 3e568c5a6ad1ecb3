#pragma once
// A listener or broadcast whose callback shape does not match the event's chain: a programming error.
#include <stdexcept>

class EventCenterError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};
