#pragma once
// One row of "Data/item"; treasureChestPropDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.

struct Propbar {
    int id = 0;
    int character = 0;
    int type = 0;
    int param = 0;
    int gorgeous = 0;
    int normal = 0;
    int quality = 0;

    // The language id of a card type's caption (1 instant levels, 2 income x2, 3 half-price levels); 0, no
    // caption, for any other type. Every screen that shows a card's effect reads it here.
    static constexpr int EffectText(int cardType) {
        switch (cardType) {
            case 1:
                return 118;
            case 2:
                return 176;
            case 3:
                return 177;
            default:
                return 0;
        }
    }

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("character", character);
        visit("type", type);
        visit("param", param);
        visit("gorgeous", gorgeous);
        visit("normal", normal);
        visit("quality", quality);
    }
};
