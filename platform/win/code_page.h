// Text between the narrow "ANSI code page" and wide characters (MultiByteToWideChar and
// WideCharToMultiByte with CP_ACP). The narrow code page is UTF-8 here; wide characters are
// wchar_t code points. Conversions are checked: text that is not valid, or that does not fit
// the buffer, is refused whole, never cut.
#pragma once

// length: the units of text to convert, or -1 for the whole zero-terminated text, whose
// terminator is then converted and counted too. capacity: the units the buffer holds.
// Returns the units written; 0 on failure, with errno EILSEQ (not valid UTF-8, or a wide
// character that is no Unicode scalar value), ENOBUFS (does not fit) or EINVAL (a null text
// or buffer, or a negative length other than -1). On failure the buffer holds an empty string
// when it has room for one.
int NarrowToWide(const char* text, int length, wchar_t* wide, int capacity);
int WideToNarrow(const wchar_t* wide, int length, char* text, int capacity);
