#pragma once
// The drag-and-swap handler on every team card and bench slot of both battle screens (template behaviour
// "GridDrag"). The finger carries the slot's figure; dropped on a team card, the two exchange their roles;
// dropped anywhere else, the figure flies back. A slot without a role does not react.
#include <memory>

#include "battles/BossBattleRole.h"
#include "battles/LevelBattleRole.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Component.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RoleItem;

class GridDrag final : public eng::Component,
                       public eng::IDragHandler,
                       public eng::IEndDragHandler,
                       public eng::IBeginDragHandler {
  public:
    enum class Type { Normal = 0, Boss = 1 };

    Type type = Type::Normal;
    eng::Ref<eng::Node> rect;
    eng::Ref<eng::Node> dragTarget;
    eng::Vec3 initPos;
    eng::Ref<eng::Node> mask;
    eng::Ref<eng::Node> unlock;
    eng::Ref<eng::Image> att;
    eng::Ref<eng::SkeletonFigure> icon;
    eng::Ref<eng::Text> hp;
    eng::Ref<eng::Text> nameText;
    RoleItem* roleItem = nullptr;  // the card of a team slot (set by the battle screen), none on the bench
    std::shared_ptr<BossBattleRole> bbr;
    std::shared_ptr<LevelBattleRole> lbr;
    eng::Vec3 newPos;
    RoleItem* selectedItem = nullptr;
    RoleItem* targetItem = nullptr;

    // Binds the parts (Start does it too; a battle screen that binds roles before the first frame calls it).
    void Bind();
    void Start() override;
    void OnDrag(eng::PointerEventData& eventData) override;
    void OnEndDrag(eng::PointerEventData& eventData) override;
    void OnBeginDrag(eng::PointerEventData& eventData) override;

    const std::shared_ptr<LevelBattleRole>& LBR() const { return lbr; }
    void SetLBR(std::shared_ptr<LevelBattleRole> role);
    const std::shared_ptr<BossBattleRole>& BBR() const { return bbr; }
    void SetBBR(std::shared_ptr<BossBattleRole> role);
    // Drops the drag state (the battle screen's close): no highlighted or found card is kept.
    void ForgetCards();

    const char* TypeName() const override { return "GridDrag"; }
    static void Register();

    static constexpr int kUnlockTextId = 347;
    static constexpr const char* kLevelBattleRoot = "levelBattlePanel(Clone)";

  private:
    bool HasRole() const { return type == Type::Normal ? lbr != nullptr : bbr != nullptr; }
    int RoleId() const;
    RoleItem* FindTarget(eng::PointerEventData& eventData);
    bool HoldsDraggedRole(const RoleItem* item) const;
    void Highlight(RoleItem* target);
    void Exchange(RoleItem* target);
    eng::Node* Ancestor(int n) const;
    bool bound_ = false;
    bool dragging_ = false;
    int iconSibling_ = 0;
};
