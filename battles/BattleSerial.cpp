/*
 * Remembers the serial at the call and compares it later: a step set up at serial 4 does nothing
 * once Next has made it 5.
 */
#include "battles/BattleSerial.h"

#include <utility>

#include "framework/tools/Tool.h"

std::function<bool()> BattleSerial::Current() const {
    // alive comes first, because serial_ may be read only while the object exists.
    return [this, alive = alive_.Token(), serial = serial_] { return alive && serial == serial_; };
}

void BattleSerial::Later(float seconds, std::function<void()> step, eng::Node* owner) const {
    Tool::instance().Delay(
        seconds,
        [current = Current(), step = std::move(step)] {
            if (current()) step();
        },
        owner);
}
