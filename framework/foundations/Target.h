#pragma once
// One row of "Data/target". Each campK array present in a row is one production target of list K of
// Model::targetDic (K 0 to 9: profit item K; K 10: all items together). An absent campK adds nothing to list
// K.
#include <optional>
#include <vector>

struct Target {
    int id = 0;  // not read
    std::optional<std::vector<float>> camp0;
    std::optional<std::vector<float>> camp1;
    std::optional<std::vector<float>> camp2;
    std::optional<std::vector<float>> camp3;
    std::optional<std::vector<float>> camp4;
    std::optional<std::vector<float>> camp5;
    std::optional<std::vector<float>> camp6;
    std::optional<std::vector<float>> camp7;
    std::optional<std::vector<float>> camp8;
    std::optional<std::vector<float>> camp9;
    std::optional<std::vector<float>> camp10;

    static constexpr int kCampCount = 11;

    // campK by number (0 to 10); any other number reads as absent.
    const std::optional<std::vector<float>>& Camp(int k) const {
        static const std::optional<std::vector<float>> none;
        if (k < 0 || k >= kCampCount) return none;
        const std::optional<std::vector<float>>* camps[kCampCount] = {
            &camp0, &camp1, &camp2, &camp3, &camp4, &camp5, &camp6, &camp7, &camp8, &camp9, &camp10};
        return *camps[k];
    }

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("camp0", camp0);
        visit("camp1", camp1);
        visit("camp2", camp2);
        visit("camp3", camp3);
        visit("camp4", camp4);
        visit("camp5", camp5);
        visit("camp6", camp6);
        visit("camp7", camp7);
        visit("camp8", camp8);
        visit("camp9", camp9);
        visit("camp10", camp10);
    }
};
