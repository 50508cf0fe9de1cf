#pragma once

// Process-wide switches read by FirebaseManager.
struct Constant {
    static inline bool LOG_FIREBASE = true;
    static inline bool LOAD_REMOTE_CONFIG = true;
};
