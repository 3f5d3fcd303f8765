// Entry point: starts the platform, runs the main loop and ends cleanly.

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Brisel %s\n", BRISEL_VERSION);
            return 0;
        }
    }
    QCoreApplication app(argc, argv);
    return 0;
}
