// Showing the main plug-in's error codes and information messages by their text keys.
#pragma once

#include <cstdint>

// Shows the code's text in the error alert; codes without a row of their own are shown through
// "<kErrorMsg>". Callers test for 0x7001 (cancel) first: it is never shown.
void ReportError(int32_t code);
// Shows information message id (0: no path selected, 1: no layer selected); others nothing.
void ShowInfoMessage(int32_t id);
