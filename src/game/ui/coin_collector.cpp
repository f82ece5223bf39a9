/*
 * Turns each coin announcement from LevelCoins into a label that rises, fades and is then
 * destroyed. Collect draws nothing itself: it passes the coin to LevelCoins, and the listener
 * added in OnEnable calls ShowCollected when the announcement comes back. Coins counted by other
 * code therefore get their label by the same path. The total stays in LevelCoins, so disabling
 * this component stops the labels but not the count.
 */
#include "game/ui/coin_collector.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/text_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/level_play/level_coins.h"

namespace GamePlay {

namespace {

// The text's colours at full opacity, so the fade takes the outline and the shadow along with the letters.
struct TextFade {
    // ShowCollected fills at most one of these two. Both are weak, so Apply does nothing once the
    // label's text is gone.
    Engine::Ref<Engine::TextRenderer> world;
    Engine::Ref<Engine::Text> ui;
    Engine::Color color, outline, shadow;

    void Apply(float alpha) const {
        auto scaled = [alpha](Engine::Color c) {
            // Scales the captured colour, not the one on screen, so the fade does not compound
            // from frame to frame. An outline with alpha 0.5 is at 0.2 when the fade reaches 0.4.
            c.a *= alpha;
            return c;
        };
        if (Engine::TextRenderer* t = world.Get()) {
            t->color = scaled(color);
            t->outlineColor = scaled(outline);
            t->shadowColor = scaled(shadow);
        }
        if (Engine::Text* t = ui.Get()) {
            t->color = scaled(color);
            t->outlineColor = scaled(outline);
            t->shadowColor = scaled(shadow);
        }
    }
};

}  // namespace

void CoinCollector::OnEnable() {
    // Zero means not listening. A second registration would show every coin twice.
    if (_listener) return;
    Engine::Ref<CoinCollector> self = SelfRef<CoinCollector>();
    _listener = LevelCoins::collected().AddListener([self](int64_t value, Engine::Vec3 position) {
        // Only the registered singleton draws, so a spare collector in the scene does not double
        // the label.
        CoinCollector* c = self.Get();
        if (c && c->IsRegisteredInstance()) c->ShowCollected(value, position);
    });
}

void CoinCollector::OnDisable() {
    LevelCoins::collected().RemoveListener(_listener);
    // Cleared so that the next OnEnable listens again instead of returning early.
    _listener = 0;
}

void CoinCollector::Collect(int64_t value, Engine::Vec3 position) { LevelCoins::Collect(value, position); }

int64_t CoinCollector::total() const { return LevelCoins::Total(); }

void CoinCollector::ShowCollected(int64_t value, Engine::Vec3 position) {
    if (!collectPrefab) return;
    Engine::GameObject* parent = collectContainer ? collectContainer.Get() : &gameObject();
    Engine::GameObject* label = collectPrefab.Instantiate(parent);
    if (!label) return;
    Engine::Transform& t = label->transform();
    t.SetLocalScale({1, 1, 1});
    // A world position, set after parenting, so the container's own offset does not shift the
    // label away from the coin.
    t.SetPosition(position);

    const std::string text = "+" + std::to_string(value);
    auto fade = std::make_shared<TextFade>();
    if (auto* world = label->GetComponentInChildren<Engine::TextRenderer>()) {
        world->text = text;
        fade->world = world->SelfRef<Engine::TextRenderer>();
        fade->color = world->color;
        fade->outline = world->outlineColor;
        fade->shadow = world->shadowColor;
    } else if (auto* ui = label->GetComponentInChildren<Engine::Text>()) {
        ui->SetText(text);
        fade->ui = ui->SelfRef<Engine::Text>();
        fade->color = ui->color;
        fade->outline = ui->outlineColor;
        fade->shadow = ui->shadowColor;
    } else {
        // The sequence below still runs with nothing to fade, so the empty label is also destroyed
        // on time.
        spdlog::warn("CoinCollector: collectPrefab '{}' has no text to show", collectPrefab.name());
    }

    // Held as a raw pointer by the rise below, which is why SetTarget ties the sequence to the
    // label's lifetime.
    Engine::Transform* tp = &t;
    // Shared by the getter and the setter of the fade, which both outlive this call.
    auto alpha = std::make_shared<float>(1.0f);
    Engine::Ref<Engine::GameObject> weakLabel = label->SelfRef();
    Engine::Tween::Sequence()
        .Append(Engine::Tween::To([alpha] { return *alpha; },
                                  [alpha, fade](float a) {
                                      *alpha = a;
                                      fade->Apply(a);
                                  },
                                  0.0f, FLOAT_DURATION)
                    .SetEase(Engine::Ease::OutQuad))
        .Join(Engine::Tween::To([tp] { return tp->position().y; },
                                [tp](float y) {
                                    // Read afresh at each step so that only y is driven: a coin at
                                    // y = 2 ends at 2.5, and x and z keep any change made
                                    // meanwhile.
                                    Engine::Vec3 p = tp->position();
                                    p.y = y;
                                    tp->SetPosition(p);
                                },
                                position.y + FLOAT_HEIGHT, FLOAT_DURATION)
                  .SetEase(Engine::Ease::OutQuad))
        .SetTarget(tp, label->Lifetime())
        .OnComplete([weakLabel] {
            if (Engine::GameObject* l = weakLabel.Get()) Engine::Destroy(l);
        });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::CoinCollector, "CoinCollector") {
    using GamePlay::CoinCollector;
    r.Field("collectPrefab", &CoinCollector::collectPrefab).Field("collectContainer", &CoinCollector::collectContainer);
}
