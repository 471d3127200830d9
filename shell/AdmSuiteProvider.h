// Hands out the plug-in's own dialog-manager suite tables by name and version.
#pragma once

#include <cstdint>

// Hands out the plug-in's own table for an exact dialog-manager (name, version), filling it
// first; any other pair leaves *suite untouched. Returns 0, or an error raised while the table
// was filled.
int32_t ProvideAdmSuite(const char* name, int32_t version, const void** suite);
