/* "AI Action Manager Suite": blocks of keyed values, and the host's action events played with
 * them. */
#ifndef QM_AIACTIONMANAGER_H
#define QM_AIACTIONMANAGER_H

#include "AITypes.h"

#define kAIActionManagerSuite "AI Action Manager Suite"
#define kAIActionManagerSuiteVersion 5

/* A block of values, each under a four-character key ('ofst'); made and disposed of by the
 * caller. */
typedef struct _AIActionValueBlock* AIActionValueBlock;
typedef ASUInt32 AIActionKey;

/* Play the event without showing its dialog: the only status the stand-in plays, as it has no
 * dialogs for its events (any other answers kSPUnimplementedError). */
#define kDialogOff 3

/* The host's Offset Path. A new path or compound path directly above each selected one (same
 * style, selected; the sources stay, deselected): its filled area grown by 'ofst' points, or
 * shrunk when negative, with the join 'jntp' (kOffsetJoinRound, Bevel or Miter) and, for
 * miters, the limit 'mitr' (at least 1; a miter longer than that many offsets is cut as a
 * bevel). A shape that shrinks away gets no path. */
#define kOffsetPathEvent "ai_plugin_offset"
#define kOffsetKey 'ofst'           /* real */
#define kOffsetMiterLimitKey 'mitr' /* real */
#define kOffsetJoinKey 'jntp'       /* enumerated, any name */
#define kOffsetJoinRound 0
#define kOffsetJoinBevel 1
#define kOffsetJoinMiter 2

typedef struct AIActionManagerSuite {
    AIErr (*NewValueBlock)(AIActionValueBlock* block);
    /* kSPBadParameterError for a null or unknown block. */
    AIErr (*DisposeValueBlock)(AIActionValueBlock block);
    /* Setting a key replaces what it held, of any type. Getting a key the block does not hold
     * answers kAINotFoundErr, one of another type kSPBadParameterError. */
    AIErr (*SetRealValue)(AIActionValueBlock block, AIActionKey key, AIReal value);
    AIErr (*GetRealValue)(AIActionValueBlock block, AIActionKey key, AIReal* value);
    /* An enumeration: a value with a name (which may be empty; null counts as empty). The name
     * read back is the block's, valid until the key is set again or the block disposed of. */
    AIErr (*SetEnumeratedValue)(AIActionValueBlock block, AIActionKey key, const char* name,
                                ASInt32 value);
    AIErr (*GetEnumeratedValue)(AIActionValueBlock block, AIActionKey key, const char** name,
                                ASInt32* value);
    /* Plays the event with the block's values. kAINotFoundErr for an event the host does not
     * have; kSPBadParameterError for a missing or unusable value; kNoDocumentErr without a
     * document; the event's own error otherwise (nothing changed). */
    AIErr (*PlayActionEvent)(const char* event, ASInt32 dialogStatus,
                             AIActionValueBlock parameters);
} AIActionManagerSuite;

#endif
