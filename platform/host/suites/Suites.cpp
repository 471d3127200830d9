#include "Suites.h"

void RegisterArtworkSuites(Host& host) {
    (void)host;
}
