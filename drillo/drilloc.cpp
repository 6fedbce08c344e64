// The program's card list, constructed before WinMain runs.
#include "drilloc.h"

CARD_CLASS card;
