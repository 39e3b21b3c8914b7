#pragma once
// Records what drawing code queues into the blit layers, while installed,
// and leaves the layers empty afterwards so nothing reaches a renderer.
// Declare it after the pictures it records: emptying the layers touches them.
#include <vector>

#include "resources/layers.h"

namespace TestSupport {

struct QueuedDraws {
    static std::vector<Layers::Queued>& all() {
        static std::vector<Layers::Queued> gAll;
        return gAll;
    }
    static void watch(const Layers::Queued& entry) { all().push_back(entry); }

    QueuedDraws() {
        clear();
        Layers::setQueueWatch(watch);
    }
    ~QueuedDraws() {
        Layers::setQueueWatch(nullptr);
        clear();
    }
    QueuedDraws(const QueuedDraws&) = delete;
    QueuedDraws& operator=(const QueuedDraws&) = delete;

    // The entries of one picture, in queue order.
    static std::vector<Layers::Queued> of(const Graphic* g) {
        std::vector<Layers::Queued> out;
        for (const Layers::Queued& q : all())
            if (q.g == g) out.push_back(q);
        return out;
    }
    // Empties the record and every layer without drawing (the integer
    // sprite layer survives a discard, so it is flushed into nothing).
    static void clear() {
        DiscardLayers(true);
        Layers::setDrawSink([](const Layers::DrawCall&) {});
        FlushSpriteIntLayer();
        Layers::setDrawSink(nullptr);
        all().clear();
    }
};

}  // namespace TestSupport
