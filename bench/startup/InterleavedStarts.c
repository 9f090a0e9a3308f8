/* Times whole programs in turns: run 1 of each command, then run 2 of each, and
 * so on, so every command sees the same machine load (hyperfine runs one
 * command's runs in a row). Each run is spawned directly (no shell) with its
 * output sent to /dev/null; its wall time in ms runs from posix_spawn to the
 * end of waitpid. Prints each command's median, minimum and mean, and the
 * ratios of the medians and minimums to the first command's.
 *
 * usage: pellimore_interleaved_starts RUNS "CMD ARGS..." "CMD ARGS..."...
 * (each command's words split at spaces; a run that exits non-zero stops it)
 */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { MAX_WORDS = 64 };
/* Runs before the timed ones, to warm the page cache and the loader's caches. */
enum { WARMUP_RUNS = 5 };

static int compare_doubles(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

/* Runs argv once; returns its wall time in ms, or a negative value on failure. */
static double time_run(char** argv, const posix_spawn_file_actions_t* quiet) {
    struct timespec start, end;
    pid_t pid;
    int status;
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (posix_spawn(&pid, argv[0], quiet, NULL, argv, environ) != 0) return -1.0;
    if (waitpid(pid, &status, 0) != pid) return -1.0;
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return (double)(end.tv_sec - start.tv_sec) * 1e3 + (double)(end.tv_nsec - start.tv_nsec) / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s RUNS \"CMD ARGS...\"...\n", argv[0]);
        return 2;
    }
    int runs = atoi(argv[1]);
    int commands = argc - 2;
    if (runs < 1) {
        fprintf(stderr, "%s: RUNS must be a positive number, not \"%s\"\n", argv[0], argv[1]);
        return 2;
    }
    char*** words = calloc((size_t)commands, sizeof *words);
    double* times = calloc((size_t)commands * (size_t)runs, sizeof *times);
    if (words == NULL || times == NULL) return 1;
    for (int c = 0; c < commands; ++c) {
        words[c] = calloc(MAX_WORDS + 1, sizeof **words);
        if (words[c] == NULL) return 1;
        int n = 0;
        for (char* word = strtok(argv[c + 2], " "); word != NULL && n < MAX_WORDS; word = strtok(NULL, " "))
            words[c][n++] = word;
        if (n == 0) {
            fprintf(stderr, "%s: command %d is empty\n", argv[0], c + 1);
            return 2;
        }
    }
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (int r = -WARMUP_RUNS; r < runs; ++r) {
        for (int c = 0; c < commands; ++c) {
            double ms = time_run(words[c], &quiet);
            if (ms < 0) {
                fprintf(stderr, "%s: %s failed (could not start, or exited non-zero)\n", argv[0], words[c][0]);
                return 1;
            }
            if (r >= 0) times[(size_t)c * (size_t)runs + (size_t)r] = ms;
        }
    }
    double first_median = 0, first_min = 0;
    printf("%d runs of each, in turns:\n", runs);
    for (int c = 0; c < commands; ++c) {
        double* t = times + (size_t)c * (size_t)runs;
        double sum = 0;
        for (int r = 0; r < runs; ++r) sum += t[r];
        qsort(t, (size_t)runs, sizeof *t, compare_doubles);
        double median = runs % 2 ? t[runs / 2] : (t[runs / 2 - 1] + t[runs / 2]) / 2;
        if (c == 0) {
            first_median = median;
            first_min = t[0];
        }
        printf("  median %.3f ms  min %.3f ms  mean %.3f ms", median, t[0], sum / runs);
        if (c > 0) printf("  (%.2fx median, %.2fx min)", median / first_median, t[0] / first_min);
        printf("  %s", words[c][0]);
        for (int w = 1; words[c][w] != NULL; ++w) printf(" %s", words[c][w]);
        printf("\n");
    }
    return 0;
}
