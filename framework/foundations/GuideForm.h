#pragma once
// One row of "Data/guide"; the tutorial's own table by step.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.

struct GuideForm {
    int step = 0;
    int desc = 0;  // text id
    int posx = 0;
    int posy = 0;
    int type = 0;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("step", step);
        visit("desc", desc);
        visit("posx", posx);
        visit("posy", posy);
        visit("type", type);
    }
};
