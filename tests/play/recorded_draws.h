#pragma once
// Records the requests drawing code queues into the blit layers (layer,
// picture, rectangles, tint, angle), so it can be checked without a renderer.
#include <vector>

#include "resources/layers.h"

namespace RecordedDraws {

inline std::vector<Layers::Queued>& queued() {
    static std::vector<Layers::Queued> gQueued;
    return gQueued;
}

inline void record(const Layers::Queued& entry) { queued().push_back(entry); }

// Watches the layers for its lifetime; the layers are left empty before and after.
struct Recorder {
    Recorder() {
        DiscardLayers(true);
        queued().clear();
        Layers::setQueueWatch(record);
    }
    ~Recorder() {
        Layers::setQueueWatch(nullptr);
        DiscardLayers(true);
        queued().clear();
    }
    // What was queued since the last take; the layers are emptied unflushed.
    std::vector<Layers::Queued> take() {
        std::vector<Layers::Queued> out;
        out.swap(queued());
        DiscardLayers(true);
        return out;
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
};

}  // namespace RecordedDraws
