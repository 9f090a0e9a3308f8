/* Preloaded into a program (LD_PRELOAD) to time its start: the Nth presented
 * frame (FIRST_PRESENT_N, default 1) writes the wall clock in nanoseconds to the
 * file FIRST_PRESENT_FILE once it is shown, and ends the process there, so the
 * time from exec to a picture on screen is measured without the quit.
 * `scripts/time-first-frame.sh` builds it with cc and uses it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

static int presents = 0;

void SDL_RenderPresent(SDL_Renderer* r) {
    void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(r);
    const char* n = getenv("FIRST_PRESENT_N");
    if (++presents < (n ? atoi(n) : 1)) return;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    const char* path = getenv("FIRST_PRESENT_FILE");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (f) {
        fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        fclose(f);
    }
    _exit(0);
}
