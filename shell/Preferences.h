// The main plug-in's settings in the host's preference store, all under the prefix "Quillmarch".
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* kPreferencePrefix = "Quillmarch";

// Getters leave the field unchanged unless the host returns 0. A real beyond the float range
// counts as another type (kAIPreferenceTypeErr).
int32_t GetBooleanPref(const char* key, int32_t* value);
int32_t PutBooleanPref(const char* key, int32_t value);
int32_t GetIntegerPref(const char* key, int32_t* value);
int32_t PutIntegerPref(const char* key, int32_t value);
int32_t GetRealPref(const char* key, float* value);
int32_t PutRealPref(const char* key, float value);
// A stored text that does not fit the field (capacity bytes with its terminator) counts as
// missing: the field is left unchanged.
int32_t GetStringPref(const char* key, char* value, size_t capacity);
int32_t PutStringPref(const char* key, const char* value);

// The start-up defaults into PluginGlobals (after the language is loaded: the Braille type
// follows it), and the multi-layer mode 2.
void SetDefaultPreferences();
// Overwrites each setting with its stored value, where one is stored.
void LoadPreferences();
