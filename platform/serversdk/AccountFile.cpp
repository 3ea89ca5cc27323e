/*
 * Turns one account into file text and back, and moves such texts to and from the disk.
 * EncodeAccountFile seals user id, scene id and token as one JSON text and leaves revision, dirty
 * flag and game data readable; DecodeAccountFile undoes this and reports Damaged at the first
 * thing that does not fit. The key for both comes from ReadInstallationKey, so it has to be read
 * before a file is decoded. WriteDurably replaces a file by rename, so a reader finds the old text
 * or the new one, not a mixture.
 */
#include "platform/serversdk/AccountFile.h"

#include "engine/io/JsonDepth.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace serversdk {

namespace {

constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr std::uintmax_t kMaxFileBytes = 4096;  // the key file

std::string Hex(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

// Accepts both letter cases, though Hex writes lower case; an odd length or any other character
// refuses the whole text. "7f" gives 7 * 16 + 15 = 127.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::array<std::uint8_t, 32> Sha256(std::string_view text) {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

// AES-256-GCM with a nonce drawn from the plain text's keyed digest: the same identity seals to the
// same text, so a rewrite of an unchanged account changes no byte (reproducible runs).
std::string Seal(std::string_view plain, const InstallationKey& key) {
    const std::array<std::uint8_t, 32> nonceKey = Sha256("nonce\n" + std::string(key.begin(), key.end()));
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> mac{};
    unsigned int macLength = 0;
    HMAC(EVP_sha256(), nonceKey.data(), static_cast<int>(nonceKey.size()),
         reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), mac.data(), &macLength);
    // The layout is nonce, cipher text, tag, and GCM keeps the length: 50 bytes of plain text give
    // 12 + 50 + 16 = 78 bytes, or 156 hex digits.
    std::vector<std::uint8_t> out(kNonceBytes + plain.size() + kTagBytes);
    // GCM must not use one nonce for two different texts under one key. Here the nonce is the
    // first 12 bytes of the text's keyed digest, so a changed identity is sealed with a different
    // one.
    std::copy_n(mac.begin(), kNonceBytes, out.begin());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int final = 0;
    const bool ok = context &&
                    EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1 &&
                    EVP_EncryptUpdate(context, out.data() + kNonceBytes, &written,
                                      reinterpret_cast<const unsigned char*>(plain.data()),
                                      static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(context, out.data() + kNonceBytes + written, &final) == 1 &&
                    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                        out.data() + kNonceBytes + plain.size()) == 1;
    EVP_CIPHER_CTX_free(context);
    return ok ? Hex(out.data(), out.size()) : std::string();
}

std::optional<std::string> Open(std::string_view sealed, const InstallationKey& key) {
    const std::optional<std::vector<std::uint8_t>> bytes = FromHex(sealed);
    // The size is checked first so that the subtraction on the next line cannot wrap and the
    // length fits the int OpenSSL takes. Exactly 28 bytes is an empty plain text.
    if (!bytes || bytes->size() < kNonceBytes + kTagBytes || bytes->size() > (1u << 20)) return std::nullopt;
    const std::size_t length = bytes->size() - kNonceBytes - kTagBytes;
    std::string plain(length, '\0');
    std::vector<std::uint8_t> tag(bytes->end() - kTagBytes, bytes->end());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int final = 0;
    const bool ok =
        context && EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), bytes->data()) == 1 &&
        EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data()), &written,
                          bytes->data() + kNonceBytes, static_cast<int>(length)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char*>(plain.data()) + written, &final) == 1;
    EVP_CIPHER_CTX_free(context);
    // The decrypted bytes are in plain before EVP_DecryptFinal_ex compares the tag, so they must
    // not be used unless that last step succeeded; a wrong key or a changed byte ends here.
    if (!ok) return std::nullopt;
    return plain;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // EINVAL means the file system cannot flush a folder, which counts as done; other errors fail.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

}  // namespace

std::optional<Json> ParseObject(std::string_view text) {
    if (!engine::io::WithinJsonDepth(text)) return std::nullopt;
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<std::string> TextMember(const Json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::int64_t> IntegerMember(const Json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

std::string EncodeAccountFile(const LocalAccount& account, const InstallationKey& key) {
    // Member order is part of the sealed text: ordered_json keeps it as written here, so the same
    // account gives the same plain text and with it the same nonce and bytes.
    const Json identity{{"userId", account.userId}, {"sceneId", account.sceneId}, {"token", account.token}};
    const Json json{{"identity", Seal(Dump(identity), key)},
                    {"revision", account.revision},
                    {"dirty", account.dirty},
                    {"gameData", account.gameData}};
    return Dump(json);
}

DecodedAccount DecodeAccountFile(std::string_view text, const InstallationKey& key) {
    // Starts as Damaged, and the early returns below leave it so; the account may then be partly
    // filled, so callers have to look at state first.
    DecodedAccount decoded;
    const std::optional<Json> json = ParseObject(text);
    if (!json) return decoded;
    LocalAccount& account = decoded.account;
    Json identity;
    if (const auto sealed = TextMember(*json, "identity")) {
        const std::optional<std::string> opened = Open(*sealed, key);
        if (!opened) return decoded;
        std::optional<Json> parsed = ParseObject(*opened);
        if (!parsed) return decoded;
        identity = std::move(*parsed);
    } else {
        identity = *json;  // the earlier plain form
    }
    for (const auto& [name, into] :
         {std::pair{"userId", &account.userId}, std::pair{"sceneId", &account.sceneId},
          std::pair{"token", &account.token}}) {
        // An absent member becomes an empty text, while a present one of another type makes the
        // file damaged. Without contains the two would look alike, as TextMember answers both with
        // nothing.
        if (identity.contains(name) && !TextMember(identity, name)) return decoded;
        *into = TextMember(identity, name).value_or("");
    }
    if (json->contains("revision") && !IntegerMember(*json, "revision")) return decoded;
    account.revision = IntegerMember(*json, "revision").value_or(0);
    if (const auto dirty = json->find("dirty"); dirty != json->end()) {
        if (!dirty->is_boolean()) return decoded;
        account.dirty = dirty->get<bool>();
    }
    if (const auto gameData = json->find("gameData"); gameData != json->end()) {
        if (!gameData->is_object()) return decoded;
        account.gameData = *gameData;
    }
    decoded.state = FileState::Read;
    return decoded;
}

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t limit) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AccountFileName(std::int32_t type, std::string_view loginId) {
    // The number ends at the first colon, so type 1 with id "23" and type 12 with id "3" hash
    // different texts, "1:23" and "12:3". Half the digest, 16 bytes, gives the 32 hex digits of
    // the name.
    const std::array<std::uint8_t, 32> digest =
        Sha256("serversdk account\n" + std::to_string(type) + ":" + std::string(loginId));
    return Hex(digest.data(), 16) + ".json";
}

InstallationKey ReadInstallationKey(const std::filesystem::path& dataFolder) {
    const std::filesystem::path path = dataFolder / "mask-key";
    std::optional<std::vector<std::uint8_t>> raw;
    if (std::optional<std::string> stored = ReadBoundedFile(path, kMaxFileBytes)) {
        std::string text = *stored;
        // The stored text ends with the line break written below, so 33 bytes are read and 32 must
        // remain for the digits to count.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (text.size() == 32) raw = FromHex(text);
    }
    if (!raw) {
        raw = std::vector<std::uint8_t>(16);
        if (RAND_bytes(raw->data(), static_cast<int>(raw->size())) != 1) raw->assign(16, 0);
        // Kept so the identity opens again at the next start; the game's masking reads it too.
        static_cast<void>(WriteDurably(path, Hex(raw->data(), raw->size()) + "\n"));
    }
    // The raw bytes are not the key themselves. Changing the label or the raw bytes changes the
    // key, and identities sealed before no longer open.
    return Sha256("serversdk identity\n" + std::string(raw->begin(), raw->end()));
}

bool WriteDurably(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::array<std::uint8_t, 8> random{};
    RAND_bytes(random.data(), static_cast<int>(random.size()));
    // The engine's temporary-file form, so the start-up sweep removes what a kill leaves.
    const std::filesystem::path temporary =
        folder / ("." + path.filename().string() + ".tmp" + Hex(random.data(), random.size()));
    // O_EXCL refuses a name that already exists, so two writers never share one temporary file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    // write may take fewer bytes than asked, so the loop goes on from done; an interrupted call is
    // repeated, and a result of 0 counts as a failure.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename; otherwise a power cut could leave the final name on a file whose
    // bytes never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is an entry in the folder, which lasts through a power cut only once the folder
    // itself is flushed.
    return SyncFolder(folder);
}

}  // namespace serversdk
