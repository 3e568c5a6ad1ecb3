/*
 * Writes small JSON assets and reads them back through the sprite and material catalogs, then
 * through a UI template that refers to both. Lookups of the same name are expected to give the
 * same shared object, while Instantiate gives a material of its own. A missing asset yields null
 * and one warning, but malformed metadata throws a ResourceError that names the file and the place
 * in it.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/res/MaterialCatalog.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "tests/engine/templates/TempAssets.h"

namespace {

using namespace eng;

// Returns the message of a ResourceError; other exceptions pass through and fail the test. The
// text returned when nothing is thrown contains none of the fragments searched for, so a missing
// error fails the check as well.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ResourceError& e) {
        return e.what();
    }
    return "(no error)";
}

class CatalogTest : public ::testing::Test {
  protected:
    // The assets are written anew for each test. The first sprite leaves out "page" and "border"
    // and the second gives both, so defaults and explicit values are both covered.
    CatalogTest() {
        assets.Json("Atlas/sprite", R"({"pages": ["Atlas/sprite_0.png", "Atlas/sprite_1.png"], "sprites": {
            "主城背景": {"x": 0, "y": 0, "w": 1080, "h": 1920},
            "card3": {"page": 1, "x": 10, "y": 20, "w": 200, "h": 300, "border": [8, 9, 10, 11]}}})");
        assets.Json("Logo/Chinese", R"({"texture": "Logo/Chinese.png", "w": 600, "h": 300})");
        assets.Json("Material/UIGray", R"({"shader": "gray"})");
        assets.Json("Material/Spotlight",
                    R"({"shader": "spotlight", "floats": {"round": 1}, "vectors": {"center": [0.5, 0.25]}})");
    }
    testassets::TempAssets assets;
};

TEST_F(CatalogTest, ReadsAtlasAndStandaloneMetadata) {
    SpritePtr card = SpriteCatalog::GetAtlasSprite("Atlas/sprite", "card3");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "card3");
    EXPECT_EQ(card->atlas, "Atlas/sprite");
    // "page" is a zero-based index into "pages", so 1 picks the second texture; the sprite without
    // a page falls back to index 0.
    EXPECT_EQ(card->texture, "Atlas/sprite_1.png");
    EXPECT_EQ((std::array<int, 4>{card->x, card->y, card->w, card->h}),
              (std::array<int, 4>{10, 20, 200, 300}));
    EXPECT_EQ(card->border, (std::array<float, 4>{8, 9, 10, 11}));
    EXPECT_EQ(SpriteCatalog::Find("Atlas/sprite:card3"), card);  // one shared entry
    EXPECT_EQ(SpriteCatalog::GetAtlasSprite("Atlas/sprite", "主城背景")->texture, "Atlas/sprite_0.png");

    SpritePtr logo = SpriteCatalog::Find("Logo/Chinese");
    ASSERT_TRUE(logo);
    // A standalone sprite is named after the last part of its path and has an empty atlas.
    EXPECT_EQ(logo->name, "Chinese");
    EXPECT_EQ(logo->atlas, "");
    EXPECT_EQ(logo->texture, "Logo/Chinese.png");
    EXPECT_EQ(logo->size(), Vec2(600, 300));
}

TEST_F(CatalogTest, MissingSpritesGiveNoneAndWarnOncePerName) {
    // Warnings are given once per name, so the names looked up here must not have been reported
    // before the capture starts. A new case needs a missing name of its own.
    LogCapture capture;
    struct Case {
        const char* label;
        std::function<SpritePtr()> lookup;
        const char* warning;
    };
    const Case cases[] = {
        {"atlas entry", [] { return SpriteCatalog::GetAtlasSprite("Atlas/sprite", "nope_entry"); },
         "sprite not found: \"nope_entry\" in atlas Atlas/sprite"},
        {"atlas", [] { return SpriteCatalog::Find("Atlas/nope_atlas:card3"); },
         "sprite atlas not found: Atlas/nope_atlas"},
        {"standalone", [] { return SpriteCatalog::LoadSprite("SkillRole/nope_skill"); },
         "sprite not found: SkillRole/nope_skill"},
    };
    for (const Case& c : cases) {
        // The count is taken afresh for each case: three lookups in a row must return null and add
        // exactly one log entry.
        const size_t before = capture.entries.size();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.lookup(), nullptr) << c.label;
        ASSERT_EQ(capture.entries.size(), before + 1) << c.label;
        EXPECT_EQ(capture.entries.back().level, LogLevel::Warning) << c.label;
        EXPECT_NE(capture.entries.back().message.find(c.warning), std::string::npos)
            << c.label << ": " << capture.entries.back().message;
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(CatalogTest, MalformedMetadataIsAnErrorNamingTheFile) {
    // Page 2 is out of range because the atlas lists a single page.
    assets.Json("Atlas/bad", R"({"pages": ["a.png"], "sprites": {"x": {"page": 2, "w": 1, "h": 1}}})");
    // "hieght" has to stay misspelled: the case depends on the reader meeting a key it doesn't
    // know.
    assets.Json("Atlas/typo", R"({"pages": ["a.png"], "sprites": {"x": {"w": 1, "h": 1, "hieght": 2}}})");
    assets.Json("Logo/bad", R"({"w": 3, "h": 3})");
    assets.Json("Material/bad", R"({"shader": "gray", "vectors": {"c": [1]}})");
    // The expected text is the file name followed by the JSON path of the offending value, so
    // whoever edits the asset can find it.
    EXPECT_NE(ErrorOf([] {
                  SpriteCatalog::GetAtlasSprite("Atlas/bad", "x");
              }).find("Atlas/bad.json: /sprites/x/page"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] {
                  SpriteCatalog::GetAtlasSprite("Atlas/typo", "x");
              }).find("Atlas/typo.json: /sprites/x/hieght: unknown key"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { SpriteCatalog::LoadSprite("Logo/bad"); }).find("Logo/bad.json: /texture: missing"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { MaterialCatalog::Load("Material/bad"); }).find("Material/bad.json: /vectors/c"),
              std::string::npos);
}

TEST_F(CatalogTest, MaterialsAreSharedAndInstancesAreOwnCopies) {
    MaterialPtr gray = MaterialCatalog::Load("Material/UIGray");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->shader, "gray");
    EXPECT_EQ(gray->name, "UIGray");
    EXPECT_EQ(MaterialCatalog::Load("Material/UIGray"), gray);

    MaterialPtr spot = MaterialCatalog::Instantiate("Material/Spotlight");
    ASSERT_TRUE(spot);
    EXPECT_FLOAT_EQ(spot->GetFloat("round"), 1);
    // The file gives two components and the rest are filled with zero. A single component, as in
    // Material/bad of the malformed metadata test, is refused.
    EXPECT_EQ(spot->GetVector("center"), (Vec4{0.5f, 0.25f, 0, 0}));
    spot->SetVector("center", {0.1f, 0.2f, 0, 0});
    // The change went to the instance alone; the shared material still holds the values from the
    // file.
    EXPECT_EQ(MaterialCatalog::Load("Material/Spotlight")->GetVector("center"), (Vec4{0.5f, 0.25f, 0, 0}));
    EXPECT_NE(MaterialCatalog::Instantiate("Material/Spotlight"), spot);

    LogCapture capture;
    EXPECT_EQ(MaterialCatalog::Load("Material/NopeMat"), nullptr);
    EXPECT_EQ(MaterialCatalog::Instantiate("Material/NopeMat"), nullptr);
    // Load and Instantiate both miss the same name, yet they share one warning between them.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("material not found: Material/NopeMat"));
}

TEST_F(CatalogTest, TemplateImagesTakeSpritesAndSharedMaterials) {
    Engine engine;
    engine.RegisterScene(0, "t", [](Scene&) {});
    engine.LoadScene(0);
    // A sprite reference with a colon means atlas and entry, as in "Atlas/sprite:card3"; without
    // one it is the path of a standalone sprite.
    assets.Json("Prefab/img", R"({"children": [
        {"name": "card", "image": {"sprite": "Atlas/sprite:card3", "material": "Material/UIGray", "type": "sliced"}},
        {"name": "logo", "image": {"sprite": "Logo/Chinese", "type": "filled", "fillMethod": "radial",
                                   "fillOrigin": 2, "fillAmount": 1.5, "raycastTarget": false}}]})");
    Node* root = Templates::Instantiate("Prefab/img", nullptr);
    auto& card = Bind<Image>(root, "card");
    EXPECT_EQ(card.sprite, SpriteCatalog::Find("Atlas/sprite:card3"));
    // The image holds the shared material itself, not a copy, so changing it through this image
    // would alter it for its other users. Material that differs per image should come from
    // MaterialCatalog::Instantiate.
    EXPECT_EQ(card.material, MaterialCatalog::Load("Material/UIGray"));
    EXPECT_EQ(card.type, Image::Type::Sliced);
    auto& logo = Bind<Image>(root, "logo");
    EXPECT_EQ(logo.sprite->texture, "Logo/Chinese.png");
    EXPECT_EQ(logo.type, Image::Type::Filled);
    // The template word "radial" stands for the full-circle method, Radial360.
    EXPECT_EQ(logo.fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(logo.fillOrigin, 2);
    EXPECT_FLOAT_EQ(logo.fillAmount, 1);  // kept within 0..1
    EXPECT_FALSE(logo.raycastTarget);
}

}  // namespace
