#pragma once
// One row of "Data/global"; globalDic by key. param1 is text that each reader parses (see Model::GlobalInt
// and friends). Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct Global {
    std::string key;
    std::string param1;  // the value as text

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("key", key);
        visit("param1", param1);
    }
};
