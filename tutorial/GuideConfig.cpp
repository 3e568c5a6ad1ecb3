#include "tutorial/GuideConfig.h"

#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "tutorial/Guide.h"

GuideConfig::GuideConfig(eng::Node* root, eng::Canvas* /*canvas*/, Guide& g) : guide(g) {
    rectImg = &eng::Bind<eng::Image>(root, "rectLightImg");
    capsuleImg = &eng::Bind<eng::Image>(root, "circleLightImg");
    rectImg->node()->SetActive(false);
    capsuleImg->node()->SetActive(false);
}

GuideConfig::~GuideConfig() = default;

void GuideConfig::Start() {
    guide.FillScreen();
}
