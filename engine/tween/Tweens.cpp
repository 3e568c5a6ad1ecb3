/*
 * Builds tweens out of three parts: a plug that reads a start value and writes eased ones, a
 * Tweener that turns loop time into progress, and the TweenManager that owns and updates it. A
 * typical helper wraps its node in getter and setter lambdas, and Register turns the plug into a
 * managed tween and returns the handle. The helper call itself reads no value from the node:
 * Capture does that when the tween starts, and Apply then works from what Capture stored, so it
 * must not run first.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Utf.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPlug.h"
#include "engine/tween/Tweener.h"

namespace eng::tw {

namespace {

// Looked up on each call and not cached, so the helpers follow whichever engine is current.
TweenManager& Manager() {
    return Engine::Current().Service<TweenManager>();
}

// NaN, infinite, zero and negative durations all become 0, which Tweener::Render treats as
// progress 1 instead of dividing by it.
float SaneDuration(float d) {
    return std::isfinite(d) && d > 0 ? d : 0.f;
}

// Arithmetic for every tweened value type (Color has no operators of its own).
float Plus(float a, float b) {
    return a + b;
}
Vec2 Plus(Vec2 a, Vec2 b) {
    return a + b;
}
Vec3 Plus(Vec3 a, Vec3 b) {
    return a + b;
}
Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float Minus(float a, float b) {
    return a - b;
}
Vec2 Minus(Vec2 a, Vec2 b) {
    return a - b;
}
Vec3 Minus(Vec3 a, Vec3 b) {
    return a - b;
}
// Channels are not clamped: a fade from alpha 1 to 0 needs the difference -1 for the interpolation
// to work.
Color Minus(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float Times(float a, float s) {
    return a * s;
}
Vec2 Times(Vec2 a, float s) {
    return a * s;
}
Vec3 Times(Vec3 a, float s) {
    return a * s;
}
Color Times(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// Interpolates between two values fixed at Capture. A new value type needs its own Plus, Minus and
// Times above, an instantiation of MakeValue below, and its place in the header's TweenValue
// concept and extern declarations.
template <class T>
class ValuePlug : public TweenPlug {
  public:
    ValuePlug(std::function<T()> get, std::function<void(T)> set, T end)
        : end_(end), get_(std::move(get)), set_(std::move(set)) {}
    void Capture(bool relative, bool from) override {
        T cur = get_();
        // The end is worked out from the current value before the swap. With relative and from
        // both set, a current value of 10 and an end of 5 play from 15 back to 10.
        T to = EndFrom(cur, relative);
        start_ = from ? to : cur;
        to_ = from ? cur : to;
    }
    void Apply(float eased, int increments) override {
        // Progress is not clamped, so back curves can overshoot and incremental loops carry on
        // past the end: from 0 to 10, increments 2 with eased 0.5 gives 0 + 10 * 2.5 = 25.
        set_(Plus(start_, Times(Minus(to_, start_), eased + static_cast<float>(increments))));
    }

  protected:
    virtual T EndFrom(T cur, bool relative) const { return relative ? Plus(cur, end_) : end_; }
    T end_;

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{}, to_{};
};

// Differs from a plain float tween only in how the end angle is chosen; the interpolation itself
// does not wrap at 360.
class RotatePlug final : public ValuePlug<float> {
  public:
    RotatePlug(std::function<float()> get, std::function<void(float)> set, float end, RotateMode mode)
        : ValuePlug<float>(std::move(get), std::move(set), end), mode_(mode) {}

  protected:
    float EndFrom(float cur, bool relative) const override {
        if (relative || mode_ == RotateMode::LocalAxisAdd) return cur + end_;
        if (mode_ == RotateMode::FastBeyond360) return end_;
        // Takes the shorter way round, so the stored angle may leave 0..360. From 350 to 10, fmod
        // gives -340, adding 360 makes it 20, and the tween ends at 370, not 10.
        float d = std::fmod(end_ - cur, 360.f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return cur + d;
    }

  private:
    RotateMode mode_;
};

// Gives Timer something to drive, because Tweener calls its plug without a null check.
class NothingPlug final : public TweenPlug {
  public:
    void Capture(bool, bool) override {}
    void Apply(float, int) override {}
};

// Typing: the shown text is the longest prefix of the full text within the typed UTF-16 units.
class TextPlug final : public TweenPlug {
  public:
    TextPlug(std::function<std::string()> get, std::function<void(const std::string&)> set, std::string full,
             bool rich)
        : get_(std::move(get)), set_(std::move(set)), full_(std::move(full)) {
        Split(rich);
    }
    void Capture(bool, bool) override {
        startText_ = get_();
        // The start text is on display at this moment, so an Apply at progress 0 straight after
        // this writes nothing.
        shown_ = kStart;
    }
    void Apply(float eased, int) override {
        size_t units = kStart;
        // Zero or negative progress means the start text, not an empty prefix; this is how a
        // rewind brings the old text back.
        if (eased > 0) {
            // The small addition keeps a product that rounds to just under a whole number from
            // losing a unit. With 10 units, eased 0.25 gives 2.5001 and shows 2. Overshoot is
            // capped so that it cannot ask for more than the full text.
            float want = std::floor(static_cast<float>(total_) * std::min(eased, 1.f) + 1e-4f);
            units = std::min(total_, static_cast<size_t>(std::max(want, 0.f)));
        }
        // The setter runs only when the count changes, so text set by other code in between stays
        // until the next unit is typed.
        if (units == shown_) return;
        shown_ = units;
        if (units == kStart)
            set_(startText_);
        else
            set_(Typed(units));
    }

  private:
    // Must differ from 0: with 10 units, eased 0.05 types 0 units and shows an empty prefix, while
    // eased 0 shows the start text.
    static constexpr size_t kStart = static_cast<size_t>(-1);
    struct Piece {
        std::string text;
        bool tag = false;
        bool closing = false;
        std::string name;
        size_t units = 0;
    };

    // Rich-text tags as the text label reads them: <color=value> and </color>; anything else is text.
    static bool ReadTag(const std::string& s, size_t at, Piece& out, size_t& end) {
        size_t i = at + 1;
        bool closing = i < s.size() && s[i] == '/';
        if (closing) ++i;
        size_t nameStart = i;
        while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
        std::string name = s.substr(nameStart, i - nameStart);
        if (name != "color") return false;
        if (!closing && (i >= s.size() || s[i] != '=')) return false;
        if (!closing)
            while (i < s.size() && s[i] != '>' && s[i] != '<' && s[i] != '\n') ++i;
        if (i >= s.size() || s[i] != '>') return false;
        end = i + 1;
        out.text = s.substr(at, end - at);
        out.tag = true;
        out.closing = closing;
        out.name = std::move(name);
        return true;
    }

    // Cuts the full text once into runs of plain text and whole tags, in order. Only the runs add
    // to total_, so tags take no typing time.
    void Split(bool rich) {
        std::string run;
        auto flush = [&] {
            if (run.empty()) return;
            Piece p;
            // Measured per run, since a single byte may be just part of a character. This has to
            // come before the move below, which takes the contents of run.
            p.units = utf::Utf16Length(run);
            p.text = std::move(run);
            total_ += p.units;
            pieces_.push_back(std::move(p));
            run.clear();
        };
        for (size_t i = 0; i < full_.size();) {
            Piece tag;
            size_t end = 0;
            if (rich && full_[i] == '<' && ReadTag(full_, i, tag, end)) {
                flush();
                pieces_.push_back(std::move(tag));
                i = end;
            } else {
                run += full_[i++];
            }
        }
        flush();
    }

    std::string Typed(size_t units) const {
        // The finished text is returned untouched, including any unclosed tags. It also covers
        // text with nothing to count, such as an empty string, where total_ is 0 and it appears as
        // soon as progress passes 0.
        if (units >= total_) return full_;
        std::string out;
        // Points at names inside pieces_, which does not change after the constructor.
        std::vector<const std::string*> open;
        size_t left = units;
        // For "ab<color=red>cd</color>ef" and 3 units, "ab" uses 2, the tag is copied, "cd" no
        // longer fits and gives "c", and the loop stops; the closing tag added at the end makes
        // "ab<color=red>c</color>".
        for (const Piece& p : pieces_) {
            if (p.tag) {
                // A closing tag is copied even with no units left, so a run that has just been
                // completed is closed by its own tag. Without a matching open tag it is still
                // copied but pops nothing.
                if (p.closing) {
                    if (!open.empty() && *open.back() == p.name) open.pop_back();
                    out += p.text;
                } else if (left > 0) {
                    out += p.text;
                    open.push_back(&p.name);
                } else {
                    // With nothing left to type, opening a tag would only add an empty pair, so
                    // the prefix ends before it.
                    break;
                }
            } else if (p.units <= left) {
                out += p.text;
                left -= p.units;
            } else {
                out += utf::PrefixUtf16(p.text, left);
                break;
            }
        }
        // Innermost first, so nested tags close in the right order.
        for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + **it + ">";
        return out;
    }

    std::function<std::string()> get_;
    std::function<void(const std::string&)> set_;
    std::string full_, startText_;
    std::vector<Piece> pieces_;
    size_t total_ = 0;
    size_t shown_ = kStart;
};

// Shake: a zig-zag through random offsets around the start position, back to it at the end.
class ShakePlug final : public TweenPlug {
  public:
    ShakePlug(Node* node, float duration, float strength, int vibrato, float randomness, bool snapping,
              bool fadeOut)
        : node_(node),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(randomness),
          snapping_(snapping),
          fadeOut_(fadeOut) {}
    void Capture(bool, bool) override {
        start_ = node_->localPosition();
        // The product is capped while still a float, because converting one too large for int is
        // undefined. At least 2 points remain: one offset and the return to zero.
        int n = std::max(2, static_cast<int>(std::min(static_cast<float>(vibrato_) * duration_, 10000.f)));
        float r = std::isfinite(randomness_) ? std::fabs(randomness_) : 0.f;
        float angle = Random::Range(0.f, 360.f);
        points_.clear();
        for (int i = 0; i < n - 1; ++i) {
            // With vibrato 10 over 0.5 seconds n is 5, and the four offsets have 1, 0.75, 0.5 and
            // 0.25 of the strength before the final zero.
            float s =
                fadeOut_ ? strength_ * (1.f - static_cast<float>(i) / static_cast<float>(n - 1)) : strength_;
            if (i > 0) angle = angle + 180.f + Random::Range(-r, r);
            float rad = angle * std::numbers::pi_v<float> / 180.f;
            points_.push_back({std::cos(rad) * s, std::sin(rad) * s});
        }
        points_.push_back({0, 0});
    }
    void Apply(float eased, int) override {
        // Each point ends one equal segment, the first starting from zero. With 5 points, eased
        // 0.5 gives t = 2.5, halfway from points_[1] to points_[2]. At eased 1 the index is held
        // at the last point and f is 1, which lands exactly on zero offset.
        float t = Clamp01(eased) * static_cast<float>(points_.size());
        size_t i = std::min(points_.size() - 1, static_cast<size_t>(t));
        float f = std::min(1.f, t - static_cast<float>(i));
        Vec2 a = i == 0 ? Vec2{0, 0} : points_[i - 1];
        Vec2 off = Vec2::Lerp(a, points_[i], f);
        if (snapping_) off = {std::round(off.x), std::round(off.y)};
        // Written from the captured start, z included, so local moves made by other code during
        // the shake are overwritten.
        node_->SetLocalPosition({start_.x + off.x, start_.y + off.y, start_.z});
    }

  private:
    Node* node_;
    float duration_, strength_;
    int vibrato_;
    float randomness_;
    bool snapping_, fadeOut_;
    Vec3 start_;
    std::vector<Vec2> points_;
};

// Jump: straight to the end, plus `jumps` parabolic hops of height `power` on y.
class JumpPlug final : public TweenPlug {
  public:
    JumpPlug(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power, int jumps,
             bool snapping)
        : get_(std::move(get)),
          set_(std::move(set)),
          end_(end),
          power_(power),
          jumps_(std::max(1, jumps)),
          snapping_(snapping) {}
    void Capture(bool relative, bool from) override {
        Vec3 cur = get_();
        Vec3 to = relative ? cur + end_ : end_;
        start_ = from ? to : cur;
        to_ = from ? cur : to;
    }
    void Apply(float eased, int increments) override {
        // The straight part may overshoot with the ease, while the hop count below is clamped, so
        // no extra arc begins beyond the end.
        Vec3 p = start_ + (to_ - start_) * (eased + static_cast<float>(increments));
        float hop = Clamp01(eased) * static_cast<float>(jumps_);
        float f = hop - std::floor(hop);
        // The parabola is 0 at f = 0 and 1 and peaks at power when f = 0.5. With 2 jumps, eased
        // 0.25 is the top of the first hop and eased 1 gives hop 2, f 0, back on the line.
        p.y += 4.f * power_ * f * (1.f - f);
        if (snapping_) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        set_(p);
    }

  private:
    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    Vec3 end_, start_, to_;
    float power_;
    int jumps_;
    bool snapping_;
};

// The guard ends the tween when that object is destroyed; the target is only an address for
// KillAll and Rewind to match. Either may be null.
Tween Register(std::unique_ptr<TweenPlug> plug, const Object* guard, const void* target, float duration) {
    auto core = std::make_shared<Tweener>(std::move(plug));
    core->duration = SaneDuration(duration);
    core->SetGuard(guard);
    core->target = target;
    return Manager().Add(std::move(core));
}

// Passes the node as guard as well as target, which matters because the lambdas hold a bare
// pointer to it.
template <class T>
Tween NodeValue(Node* n, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return detail::MakeValue<T>(n, n, std::move(get), std::move(set), end, duration);
}

}  // namespace

// ---- detail ----

namespace detail {

template <class T>
Tween MakeValue(const Object* guard, const void* target, std::function<T()> get, std::function<void(T)> set,
                T end, float duration) {
    return Register(std::make_unique<ValuePlug<T>>(std::move(get), std::move(set), end), guard, target,
                    duration);
}
// The template body is visible only in this source, so each type the header declares extern has to
// be instantiated here or callers fail to link.
template Tween MakeValue<float>(const Object*, const void*, std::function<float()>,
                                std::function<void(float)>, float, float);
template Tween MakeValue<Vec2>(const Object*, const void*, std::function<Vec2()>, std::function<void(Vec2)>,
                               Vec2, float);
template Tween MakeValue<Vec3>(const Object*, const void*, std::function<Vec3()>, std::function<void(Vec3)>,
                               Vec3, float);
template Tween MakeValue<Color>(const Object*, const void*, std::function<Color()>,
                                std::function<void(Color)>, Color, float);

Tween MakeText(const Object* guard, const void* target, std::function<std::string()> get,
               std::function<void(const std::string&)> set, std::string fullText, float duration,
               bool richText) {
    return Register(std::make_unique<TextPlug>(std::move(get), std::move(set), std::move(fullText), richText),
                    guard, target, duration);
}

Tween NullTarget(const char* what) {
    log::Error(std::string(what) + ": the target is null; no tween made");
    return {};
}

}  // namespace detail

// ---- generic ----

Tween Timer(float seconds) {
    // With no guard or target, KillAll and Rewind cannot find it by target unless one is set on
    // the handle.
    return Register(std::make_unique<NothingPlug>(), nullptr, nullptr, seconds);
}

// The manager shares ownership of the core with the returned handle; the plain Tween that Add
// returns is not needed.
Sequence NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    Manager().Add(core);
    return Sequence(core);
}

// ---- nodes ----

#define IDLE_TW_NODE(what) \
    if (!n) return detail::NullTarget(what)

Tween DOMove(Node* n, Vec3 world, float d) {
    IDLE_TW_NODE("tw::DOMove");
    return NodeValue<Vec3>(
        n, [n] { return n->position(); }, [n](Vec3 v) { n->SetPosition(v); }, world, d);
}

Tween DOMoveX(Node* n, float x, float d) {
    IDLE_TW_NODE("tw::DOMoveX");
    return NodeValue<float>(
        n, [n] { return n->position().x; },
        [n](float v) {
            // The position is read again on every write so that only x is replaced. A DOMoveY
            // running on the same node keeps its progress; the other single-axis moves work the
            // same way.
            Vec3 p = n->position();
            p.x = v;
            n->SetPosition(p);
        },
        x, d);
}

Tween DOMoveY(Node* n, float y, float d) {
    IDLE_TW_NODE("tw::DOMoveY");
    return NodeValue<float>(
        n, [n] { return n->position().y; },
        [n](float v) {
            Vec3 p = n->position();
            p.y = v;
            n->SetPosition(p);
        },
        y, d);
}

Tween DOLocalMove(Node* n, Vec3 local, float d) {
    IDLE_TW_NODE("tw::DOLocalMove");
    return NodeValue<Vec3>(
        n, [n] { return n->localPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, local, d);
}

Tween DOLocalMoveX(Node* n, float x, float d) {
    IDLE_TW_NODE("tw::DOLocalMoveX");
    return NodeValue<float>(
        n, [n] { return n->localPosition().x; },
        [n](float v) {
            Vec3 p = n->localPosition();
            p.x = v;
            n->SetLocalPosition(p);
        },
        x, d);
}

Tween DOLocalMoveY(Node* n, float y, float d) {
    IDLE_TW_NODE("tw::DOLocalMoveY");
    return NodeValue<float>(
        n, [n] { return n->localPosition().y; },
        [n](float v) {
            Vec3 p = n->localPosition();
            p.y = v;
            n->SetLocalPosition(p);
        },
        y, d);
}

Tween DOAnchorPos(Node* n, Vec2 a, float d) {
    IDLE_TW_NODE("tw::DOAnchorPos");
    return NodeValue<Vec2>(
        n, [n] { return n->anchoredPosition; }, [n](Vec2 v) { n->anchoredPosition = v; }, a, d);
}

Tween DOAnchorPosX(Node* n, float x, float d) {
    IDLE_TW_NODE("tw::DOAnchorPosX");
    return NodeValue<float>(
        n, [n] { return n->anchoredPosition.x; }, [n](float v) { n->anchoredPosition.x = v; }, x, d);
}

Tween DOAnchorPosY(Node* n, float y, float d) {
    IDLE_TW_NODE("tw::DOAnchorPosY");
    return NodeValue<float>(
        n, [n] { return n->anchoredPosition.y; }, [n](float v) { n->anchoredPosition.y = v; }, y, d);
}

Tween DOScale(Node* n, float s, float d) {
    IDLE_TW_NODE("tw::DOScale");
    // Each axis runs from its own start: a node at (1, 2, 1) scaled to 3 ends at (3, 3, 3).
    return DOScale(n, Vec3{s, s, s}, d);
}

Tween DOScale(Node* n, Vec3 s, float d) {
    IDLE_TW_NODE("tw::DOScale");
    return NodeValue<Vec3>(
        n, [n] { return n->localScale; }, [n](Vec3 v) { n->localScale = v; }, s, d);
}

Tween DOScaleX(Node* n, float x, float d) {
    IDLE_TW_NODE("tw::DOScaleX");
    return NodeValue<float>(
        n, [n] { return n->localScale.x; }, [n](float v) { n->localScale.x = v; }, x, d);
}

Tween DOScaleY(Node* n, float y, float d) {
    IDLE_TW_NODE("tw::DOScaleY");
    return NodeValue<float>(
        n, [n] { return n->localScale.y; }, [n](float v) { n->localScale.y = v; }, y, d);
}

Tween DORotate(Node* n, float z, float d, RotateMode mode) {
    IDLE_TW_NODE("tw::DORotate");
    return Register(std::make_unique<RotatePlug>([n] { return n->localRotation; },
                                                 [n](float v) { n->localRotation = v; }, z, mode),
                    n, n, d);
}

Tween DOSizeDelta(Node* n, Vec2 size, float d) {
    IDLE_TW_NODE("tw::DOSizeDelta");
    return NodeValue<Vec2>(
        n, [n] { return n->sizeDelta; }, [n](Vec2 v) { n->sizeDelta = v; }, size, d);
}

Tween DOShakePosition(Node* n, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    IDLE_TW_NODE("tw::DOShakePosition");
    // Cleaned here as well as in Register, because the plug computes its number of points from the
    // duration.
    float d = SaneDuration(duration);
    return Register(
        std::make_unique<ShakePlug>(n, d, strength, std::max(0, vibrato), randomness, snapping, fadeOut), n,
        n, d);
}

Tween DOJump(Node* n, Vec3 worldEnd, float power, int jumps, float d, bool snapping) {
    IDLE_TW_NODE("tw::DOJump");
    return Register(
        std::make_unique<JumpPlug>([n] { return n->position(); }, [n](Vec3 v) { n->SetPosition(v); },
                                   worldEnd, power, jumps, snapping),
        n, n, d);
}

Tween DOLocalJump(Node* n, Vec3 localEnd, float power, int jumps, float d, bool snapping) {
    IDLE_TW_NODE("tw::DOLocalJump");
    return Register(
        std::make_unique<JumpPlug>([n] { return n->localPosition(); },
                                   [n](Vec3 v) { n->SetLocalPosition(v); }, localEnd, power, jumps, snapping),
        n, n, d);
}

Tween DOJumpAnchorPos(Node* n, Vec2 end, float power, int jumps, float d, bool snapping) {
    IDLE_TW_NODE("tw::DOJumpAnchorPos");
    // Borrows the 3D jump for a 2D position: the value is widened for the plug, and z is dropped
    // on each write.
    return Register(std::make_unique<JumpPlug>([n] { return Vec3(n->anchoredPosition); },
                                               [n](Vec3 v) { n->anchoredPosition = v.xy(); }, Vec3(end),
                                               power, jumps, snapping),
                    n, n, d);
}

#undef IDLE_TW_NODE

// ---- by target ----

int KillAll(const void* target, bool complete) {
    // Matches by address, and a null target matches nothing and returns 0, so tweens without a
    // target are not swept up.
    return Manager().KillAll(target, complete);
}

int Rewind(const void* target) {
    return Manager().Rewind(target);
}

}  // namespace eng::tw
