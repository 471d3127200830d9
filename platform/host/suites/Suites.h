// The suites that serve the document: thin adapters from the C tables to the document
// library. Each suite file registers its own tables, with the versions it serves beside them.
#pragma once

#include "HostInternal.h"

void RegisterArtworkSuites(Host& host); // Suites.cpp: every suite below
