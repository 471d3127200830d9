// The plug-in's property list. Besides the host's three properties it carries the plug-in's
// version resource (file and product version 1.4.2.0, description "plugin", product name
// "QuillmarchTools"), as a property of vendor kQuillmarchVendor and key
// kVersionResourceProperty. Its data: the file version and the product version, each as four
// little-endian 16-bit numbers (major, minor, build, revision), then four zero-terminated UTF-8
// texts: file description, product name, company name and legal notice.
#pragma once

#include "PIPL.h"

#define kQuillmarchVendor 'QMTL'
#define kVersionResourceProperty 'vers'

extern "C" const SPPropertyListResource PluginPropertyList;
