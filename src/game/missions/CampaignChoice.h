#pragma once
// The campaign being played: 0 sheriff, 1 gangster. The level list writes
// it before the gameplay scene loads; it survives scene loads.

struct CampaignChoice {
    static inline int sORg = 0;
};
