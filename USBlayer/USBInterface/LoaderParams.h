#pragma once

// How the caller follows a firmware upgrade. All three callbacks run on the
// thread that runs the upgrade; any of them may be null.
typedef void (*LoaderMessageCallbackFn)(void* user, const char* text);
typedef void (*LoaderProgressCallbackFn)(void* user, int percent);
typedef void (*LoaderDoneCallbackFn)(void* user, bool ok);

// The upgrade's arguments, in the order the exported call takes them.
struct LoaderParams {
    const char* path;
    LoaderMessageCallbackFn message;
    void* messageUser;
    LoaderProgressCallbackFn progress;
    void* progressUser;
    LoaderDoneCallbackFn done;
    void* doneUser;
};
