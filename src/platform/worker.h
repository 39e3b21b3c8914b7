#pragma once
// A job handed to a detached thread of its own, for the game's few requests
// that must not hold the game thread (the online hall of fame, the news).
// The job owns its data and frees it; nothing joins the thread, so whatever
// it shares with the game thread must outlive the program's exit.
namespace Worker {

using Job = int (*)(void* data);

// Runs job(data) on a detached thread named name; when no thread can be
// made, runs it here before returning. True when it went to a thread.
bool start(const char* name, Job job, void* data);

}  // namespace Worker
