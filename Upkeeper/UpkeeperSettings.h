#pragma once
// The updater's own settings: a small "key = value" text file beside the program ("upkeeper.conf"),
// or the file that $OB_UPKEEPER_SETTINGS names.
//
//   # the update service: scheme, host and port; the request path is appended to it
//   update_service = https://updates.example.com
//   # the publisher's Ed25519 public key (PEM), relative to this file's folder
//   public_key = publisher.pem
//
//   # limits against a hostile or broken service: reply and package sizes in bytes, and the seconds a
//   # transfer may go without receiving anything
//   max_reply_size = 1048576
//   max_package_size = 4294967296
//   stall_timeout = 60
//
// free_space (bytes) replaces the measured free disk space; tests use it.

#include <cstdint>
#include <string>
#include <vector>

struct UpkeeperSettings
{
    static constexpr const char* kFileName = "upkeeper.conf";
    static constexpr const char* kEnvironmentOverride = "OB_UPKEEPER_SETTINGS";
    static constexpr const char* kDefaultService = "http://127.0.0.1:8480";
    static constexpr const char* kDefaultPublicKey = "publisher.pem";

    std::string m_UpdateService = kDefaultService; // without a trailing "/"
    std::string m_PublicKeyFile;                   // absolute, or relative to the current directory
    double m_FreeSpaceOverride = -1;               // -1: measure
    uint64_t m_MaxReplySize = uint64_t(1) << 20;   // the update service's answer
    uint64_t m_MaxPackageSize = uint64_t(4) << 30; // a package download
    long m_StallTimeout = 60;                      // seconds without a received byte
};

// The settings file in use: $OB_UPKEEPER_SETTINGS when set, else upkeeper.conf beside the program.
std::string UpkeeperSettingsPath();

// Reads the settings from text; relative key paths are taken against folder. Lines that cannot be
// used are skipped and described in problems. Keys that are absent keep their defaults.
UpkeeperSettings ParseUpkeeperSettings(const std::string& text, const std::string& folder,
                                       std::vector<std::string>& problems);
