/*
 * Holds the timeline of a sequence: child tweens and callbacks in one list sorted by start time.
 * Adding an entry stretches the duration to cover it. Playing moves a span over the list, firing
 * the callbacks it crosses and setting children to their own local time, until the span is done or
 * the sequence is killed.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace Kestrune::Engine {

void SequenceCore::Place(Entry entry) {
    // upper_bound goes past entries with an equal time, so those keep the order in which they were
    // added.
    auto it = std::upper_bound(m_Entries.begin(), m_Entries.end(), entry.at,
                               [](float at, const Entry& e) { return at < e.at; });
    m_Entries.insert(it, std::move(entry));
}

void SequenceCore::AddChild(float at, TweenCore* child) {
    at = std::max(0.0f, at);
    // Must come before FullLength, since an endless child would give the sequence no usable end.
    child->MakeFinite();
    child->parent = this;
    // A child of length 0.5 placed at 1.0 raises a duration of 1.2 to 1.5; one that ends earlier
    // changes nothing.
    duration = std::max(duration, at + child->FullLength());
    m_LastStart = at;
    Place({at, child, {}});
}

void SequenceCore::AddCallback(float at, std::function<void()> callback) {
    at = std::max(0.0f, at);
    duration = std::max(duration, at);
    Place({at, nullptr, std::move(callback)});
}

bool SequenceCore::TargetsAlive() const {
    if (!TweenCore::TargetsAlive()) return false;
    for (const Entry& e : m_Entries)
        if (e.child && !e.child->TargetsAlive()) return false;
    return true;
}

bool SequenceCore::Reachable(const Entry& e) {
    // A callback earlier in this span may have freed a child's target (outside a frame that is
    // immediate): the whole sequence stops here, without its remaining callbacks.
    if (e.child->TargetsAlive()) return true;
    manager->Abandon(this);
    return false;
}

// A callback exactly at `from` fires only with `include`, while one at `to` always counts as
// crossed. Playing 0 to 1 and then 1 to 2 without it therefore fires a callback at 1 once.
void SequenceCore::RenderSpan(float from, float to, bool include) {
    const float eps = TimeEpsilon;
    if (to >= from) {
        for (size_t i = 0; i < m_Entries.size() && !killed; ++i) {
            const Entry& e = m_Entries[i];
            if (e.at > to + eps) break;
            if (!e.child) {
                if (e.at > from + eps || (include && e.at >= from - eps)) Fire(e.callback);
                continue;
            }
            if (e.at + e.child->FullLength() < from - eps) continue;  // ended before this span
            if (!Reachable(e)) return;
            e.child->GotoInParent(to - e.at);
        }
    } else {
        // Backwards, the entries are visited last to first, so callbacks fire in reverse order
        // too.
        for (size_t i = m_Entries.size(); i-- > 0 && !killed;) {
            const Entry& e = m_Entries[i];
            if (e.at > from + eps) continue;  // not reached: already at its start
            if (!e.child) {
                if (e.at >= to - eps && (e.at < from - eps || include)) Fire(e.callback);
                continue;
            }
            if (e.at + e.child->FullLength() < to - eps) continue;  // stays at its end
            if (!Reachable(e)) return;
            e.child->GotoInParent(to - e.at);
        }
    }
}

void SequenceCore::RenderStart() {
    // Rewinding last to first leaves the earliest child's start in place when several children
    // move the same value.
    for (size_t i = m_Entries.size(); i-- > 0;)
        if (m_Entries[i].child) m_Entries[i].child->Rewind();
}

}  // namespace Kestrune::Engine
