/*
 * Carries out the parsed actions in order against the host; taps and drags become pointer events
 * with frames run between or after them, so the game gets to react before the next action. Do
 * returns false to end the run, and the result says why: an exit code with a message for a failed
 * step, the quit flag for a quit action or a closed game. Layout findings only collect during the
 * run and are judged after the loop.
 */
#include "app/ScriptRunner.h"

#include "engine/core/Engine.h"
#include "engine/probe/TapProbe.h"
#include "engine/ui/EventSystem.h"

std::string ScriptRunner::Where(const ScriptAction& a) const {
    return file_ + ":" + std::to_string(a.line) + ": " + a.text + ": ";
}

ScriptResult ScriptRunner::Run(const std::vector<ScriptAction>& actions) {
    ScriptResult r;
    // Both are emptied together, so a second Run on the same runner reports its own findings
    // afresh.
    layout_.clear();
    layoutSeen_.clear();
    for (const ScriptAction& a : actions)
        if (!Do(a, r)) break;
    // A failed step's message comes first, so findings are added only while the exit code is 0.
    // Quitting leaves it at 0, so findings gathered up to a quit still fail the run.
    if (r.exitCode == 0 && !layout_.empty()) {
        r.exitCode = ScriptResult::kExitScript;
        r.message =
            file_ + ": " + std::to_string(layout_.size()) + " layout finding(s) not in the allow-list:";
        for (const std::string& f : layout_) r.message += "\n  " + f;
    }
    return r;
}

void ScriptRunner::CheckLayout(const ScriptAction& a) {
    for (const std::string& f : app_.LayoutFaults())
        if (layoutSeen_.insert(f).second) layout_.push_back(file_ + ":" + std::to_string(a.line) + ": " + f);
}

bool ScriptRunner::Do(const ScriptAction& a, ScriptResult& r) {
    using K = ScriptAction::Kind;
    eng::EventSystem& es = eng::EventSystem::Current();
    auto closed = [&] {
        r.quit = true;
        return false;
    };
    switch (a.kind) {
        case K::Wait:
            if (!app_.RunSeconds(a.x)) return closed();
            return true;
        case K::Tap: {
            // The path is checked before any pointer event, so a failed tap leaves nothing
            // pressed.
            const eng::TapResult t = eng::TapProbe::Check(a.path);
            if (!t.ok) {
                r.exitCode = ScriptResult::kExitScript;
                r.message = Where(a) + t.message;
                return false;
            }
            es.PointerDown(t.screenPoint);
            es.PointerUp(t.screenPoint);
            return app_.Frame() || closed();
        }
        case K::TapXY: {
            // A bare point is not probed, so this tap cannot fail the script whatever lies under
            // it.
            const eng::Vec2 p{static_cast<float>(a.x), static_cast<float>(a.y)};
            es.PointerDown(p);
            es.PointerUp(p);
            return app_.Frame() || closed();
        }
        case K::Drag: {
            const eng::TapResult from = eng::TapProbe::Check(a.path);
            if (!from.ok) {
                r.exitCode = ScriptResult::kExitScript;
                r.message = Where(a) + from.message;
                return false;
            }
            // The start must be tappable because the press has to reach it; the end only has to
            // exist.
            eng::Node* to = app_.engine().FindNode(a.path2);
            if (!to) {
                r.exitCode = ScriptResult::kExitScript;
                r.message = Where(a) + "no node has the path \"" + a.path2 + "\"";
                return false;
            }
            // Both points are fixed before the press, so a target that moves during the drag is
            // not followed.
            const eng::Vec2 p0 = from.screenPoint, p1 = eng::TapProbe::ScreenCentre(*to);
            es.PointerDown(p0);
            if (!app_.Frame()) return closed();
            for (int i = 1; i <= kDragMoves; ++i) {
                // The fractions run 1/6, 2/6 up to 1, so the last move is already on p1 before the
                // release. The cast keeps the division from being an integer one, which would give
                // 0 until the last step.
                es.PointerMove(eng::Vec2::Lerp(p0, p1, static_cast<float>(i) / kDragMoves));
                if (!app_.Frame()) return closed();
            }
            es.PointerUp(p1);
            return app_.Frame() || closed();
        }
        case K::Pause:
            app_.Pause();
            return true;
        case K::Resume:
            app_.Resume();
            return true;
        case K::Away:
            app_.Away(a.x);
            return true;
        case K::Shot:
            if (!app_.Shot(a.path)) {
                r.exitCode = ScriptResult::kExitScript;
                r.message = Where(a) + "the screenshot cannot be written";
                return false;
            }
            if (checkShots) CheckLayout(a);
            return true;
        case K::Check:
            CheckLayout(a);
            return true;
        case K::Quit:
            r.quit = true;
            return false;
    }
    return true;
}
