/*
 * Draws one map node in one of two forms, an image or a skeleton figure, and switches between them
 * by destroying the one component before adding the other. UpdateShow picks the form from the
 * record and the stored level, and the node of the current level then reports itself to the panel,
 * which places the pointer and the bubble.
 */
#include "battles/LevelItem.h"

#include "battles/BattleLook.h"
#include "battles/LevelPanel.h"
#include "engine/base/Log.h"
#include "framework/shell/View.h"

LevelItem::LevelItem(eng::Node* root) : rect(root) {}

void LevelItem::UseImage(const char* sprite) {
    if (skeleton) {
        eng::Destroy(skeleton.get());
        skeleton = nullptr;
    }
    if (!image) {
        image = rect->AddComponent<eng::Image>();
        image->raycastTarget = false;
        // Undoes the 0.6 scale of a boss figure. The boss branch destroys the image, so a node
        // coming back from a boss passes through here.
        rect->localScale = {1, 1, 1};
    }
    image->sprite = battles::AtlasSprite(sprite);
    image->SetNativeSize();
}

void LevelItem::Pass() {
    UseImage("通过后暂时");
}

void LevelItem::UpdateShow(const Chapter& record) {
    if (chapter && chapter->id == record.id) return;
    chapter = record;
    if (record.pos.size() >= 2) rect->anchoredPosition = {record.pos[0], record.pos[1]};
    LevelPanel* panel = View::instance ? View::instance->levelPanel : nullptr;
    const int levelId = panel ? panel->LevelID() : 0;
    // Tested before the boss type, so a beaten boss gets the cleared sprite. With level 12 stored,
    // ids up to 11 count as cleared.
    if (record.id < levelId) {
        Pass();
    } else if (record.type == 2) {
        if (image) {
            eng::Destroy(image.get());
            image = nullptr;
        }
        if (!skeleton) {
            skeleton = rect->AddComponent<eng::SkeletonFigure>();
            skeleton->raycastTarget = false;
        }
        rect->localScale = {0.6f, 0.6f, 0.6f};
        // The boss is the first entry of the record's second monster row; the size checks keep a
        // shorter table from being read out of range.
        const Monster* boss = record.monster.size() > 1 && !record.monster[1].empty()
                                  ? battles::FindMonster(record.monster[1][0])
                                  : nullptr;
        if (boss) {
            try {
                skeleton->SetSkeletonData(battles::SkeletonPath(boss->skeleton));
                skeleton->Initialize(true);
                skeleton->SetAnimation(0, "huxi", true);
            } catch (const std::exception& e) {
                eng::log::Error(std::string("LevelItem: ") + e.what());
            }
        }
    } else {
        UseImage("小关");
    }
    if (panel && record.id == levelId) panel->SelecteCurLevel(this);
}
