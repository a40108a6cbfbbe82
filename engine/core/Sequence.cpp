/*
 * Records what a sequence is waiting for at the moment it suspends. Each awaitable fills in the
 * wait kind and its deadline, frame or predicate; nothing here resumes the coroutine.
 */
#include "engine/core/Sequence.h"

#include "engine/core/World.h"

namespace qv {

// A nested sequence shares its outermost caller's root, so one wait record serves the whole chain.
static SequenceWait& RootWait(Sequence::Handle h) { return h.promise().root->wait; }

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    SequenceWait& w = RootWait(h);
    w.kind = SequenceWait::Seconds;
    World* world = World::Current();
    // Stored as an absolute time: waiting 0.5 at time 10 gives 10.5.
    w.until = (world ? world->time().time : 0.0) + seconds;
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const {
    SequenceWait& w = RootWait(h);
    w.kind = SequenceWait::Realtime;
    World* world = World::Current();
    w.until = (world ? world->time().unscaledTime : 0.0) + seconds;
}

void WaitFrame::await_suspend(Sequence::Handle h) const {
    SequenceWait& w = RootWait(h);
    w.kind = SequenceWait::Frame;
    World* world = World::Current();
    w.frame = world ? world->time().frameCount : 0;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    SequenceWait& w = RootWait(h);
    w.kind = SequenceWait::Until;
    w.predicate = predicate;
}

}  // namespace qv
