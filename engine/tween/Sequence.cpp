/*
 * Builds up a sequence through its handle. Each method asks Editable for the core, then adds a
 * tween, callback or pause at a time the core supplies or the caller names. If no core comes back
 * the call does nothing, and returning *this keeps a chain of calls valid.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Runtime.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace Kestrune::Engine {

SequenceCore* Sequence::Editable() const {
    auto* s = static_cast<SequenceCore*>(Core());
    if (!s) return nullptr;
    // A nested sequence is played by its outermost parent, so that one decides whether playing has
    // begun.
    const TweenCore* root = s;
    while (root->parent) root = root->parent;
    if (root->HasBegun()) {
        Runtime::Current().ReportError("tween: a sequence cannot change once it has started playing");
        return nullptr;
    }
    return s;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (SequenceCore* s = Editable()) s->manager->Nest(s, s->AppendPoint(), tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Callbacks leave LastStart alone, so a Join after AppendCallback still lines up with the last
    // added tween.
    if (SequenceCore* s = Editable()) s->manager->Nest(s, s->LastStart(), tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (SequenceCore* s = Editable()) s->manager->Nest(s, at, tween.Core());
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SequenceCore* s = Editable()) s->AddCallback(s->AppendPoint(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (SequenceCore* s = Editable()) s->AddCallback(at, std::move(fn));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = Editable()) s->AddInterval(seconds);
    return *this;
}

}  // namespace Kestrune::Engine
