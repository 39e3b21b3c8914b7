/*
 * Runs a job on a detached SDL thread, or on the caller's when SDL cannot make one.
 */
#include "platform/worker.h"

#include <SDL3/SDL.h>

namespace Worker {

bool start(const char* name, Job job, void* data) {
    SDL_Thread* thread = SDL_CreateThread(job, name, data);
    if (!thread) {
        SDL_Log("%s: no worker thread (%s), running here", name, SDL_GetError());
        job(data);
        return false;
    }
    SDL_DetachThread(thread);
    return true;
}

}  // namespace Worker
