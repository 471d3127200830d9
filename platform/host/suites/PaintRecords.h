// What the paint suites share: the C colour and path style records crossed into the document's
// own, the document's paint handles as the suites' opaque handles, and names as host strings.
#pragma once

#include "AIGradient.h"
#include "AIPathStyle.h"
#include "suites/SuiteStatus.h"

#include <string>

inline qmdoc::CustomColorRef ToCustomColor(AICustomColorHandle color) {
    return qmdoc::FromPointer<qmdoc::CustomColorTag>(color);
}
inline qmdoc::GradientRef ToGradient(AIGradientHandle gradient) {
    return qmdoc::FromPointer<qmdoc::GradientTag>(gradient);
}
inline AICustomColorHandle ToHandle(qmdoc::CustomColorRef color) {
    return static_cast<AICustomColorHandle>(qmdoc::ToPointer(color));
}
inline AIGradientHandle ToHandle(qmdoc::GradientRef gradient) {
    return static_cast<AIGradientHandle>(qmdoc::ToPointer(gradient));
}

// False for a kind the record does not know. Whether the handles it names belong to the
// document is the document's check.
bool ToDocColor(const AIColor& in, qmdoc::Color* out);
AIColor ToAIColor(const qmdoc::Color& in);

// False for a dash of more than kMaxDashComponents entries, or caps and joins out of range.
bool ToDocStyle(const AIPathStyle& in, qmdoc::PathStyle* out);
AIPathStyle ToAIStyle(const qmdoc::PathStyle& in);

bool ToDocStop(const AIGradientStop& in, qmdoc::GradientStop* out);
AIGradientStop ToAIStop(const qmdoc::GradientStop& in);

// The UTF-8 text of a host string: kSPBadParameterError for a null or unknown string.
AIErr NameText(AIUnicodeStringRef name, std::string* text);
// A new host string the caller disposes of; kAIConversionErr for text that is not UTF-8.
AIErr NewName(const std::string& text, AIUnicodeStringRef* name);
