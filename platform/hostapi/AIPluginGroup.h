/* "AI Plugin Group Suite": the groups of plug-in art. */
#ifndef QM_AIPLUGINGROUP_H
#define QM_AIPLUGINGROUP_H

#include "AITypes.h"

#define kAIPluginGroupSuite "AI Plugin Group Suite"
#define kAIPluginGroupSuiteVersion 6

typedef struct AIPluginGroupSuite {
    /* The group the plug-in art draws as; it lies outside every layer. Art that is not plug-in
     * art: kSPBadParameterError. */
    AIErr (*GetPluginArtResultArt)(AIArtHandle pluginArt, AIArtHandle* resultArt);
    /* The group of the art the plug-in works from. The stand-in's plug-in art keeps only what it
     * draws, so this is the result group too. */
    AIErr (*GetPluginArtEditArt)(AIArtHandle pluginArt, AIArtHandle* editArt);
} AIPluginGroupSuite;

#endif
