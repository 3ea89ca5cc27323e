// The native account library itself, called as the binding calls it: nothing is written past the
// buffer a call is given, and a record that does not fit is answered as a failure, not cut or
// silently lost.

#include "tests/data/account/AccountFixture.h"

#include "platform/serversdk/BufferLayout.h"

#include <chrono>
#include <thread>

namespace account_test {
namespace {

// FromBuiltLibrary finds the function by its name and the cast gives it the type the caller names.
// Nothing checks that the two agree, so call sites pass decltype of the declaration with the same
// name.
template <typename Function>
Function* Native(const char* name) {
    return reinterpret_cast<Function*>(KeepAccountUtils::FromBuiltLibrary(name));
}

class ServerSdkTest : public AccountTest {
protected:
    // A buffer of size bytes followed by guard bytes that must stay untouched.
    struct Guarded {
        // Only size is told to the library; the vector is 64 bytes longer and starts out filled
        // with the mark. Guarded(8) holds 72 bytes, of which a call may change the first 8.
        explicit Guarded(std::size_t length) : size(length), bytes(length + kGuard, kMark) {}
        [[nodiscard]] bool GuardIntact() const {
            for (std::size_t i = size; i < bytes.size(); ++i)
                if (bytes[i] != kMark) return false;
            return true;
        }
        // The reader is given size, not the whole vector, so guard bytes can't pass for a code.
        // 12345 is the answer when no integer can be read.
        [[nodiscard]] std::int32_t Code() const {
            return serversdk::BufferReader(bytes.data(), size).Int().value_or(12345);
        }
        static constexpr std::size_t kGuard = 64;
        static constexpr std::uint8_t kMark = 0xAB;
        std::size_t size;
        std::vector<std::uint8_t> bytes;
    };
    // The next event, waiting a little for the library's thread.
    static std::int32_t NextEvent(Guarded& buffer) {
        auto* getEvent = Native<decltype(::getEvent)>("getEvent");
        // Polls up to 2000 times with a sleep of at least 1 ms between, so about two seconds or
        // more pass before 0 is returned. A failure code ends the wait just as an event does.
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t result = getEvent(buffer.bytes.data(), static_cast<std::int32_t>(buffer.size));
            if (result != 0) return result;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }
};

TEST_F(ServerSdkTest, AResultOrAnEventThatDoesNotFitIsAFailureWrittenInsideTheBuffer) {
    LogIn();
    // The 200 characters alone are longer than the 64 bytes offered below, so the load can't fit
    // whatever else the account holds.
    account->AddPictureData("CompletedPictureID", std::string(200, 'p'));

    Guarded small(64);
    Native<decltype(::doOfflineOperation)>("doOfflineOperation")(serversdk::kLoadGameData, small.bytes.data(),
                                                                 64);
    EXPECT_EQ(small.Code(), serversdk::kTooLarge);
    EXPECT_TRUE(small.GuardIntact());

    Guarded unterminated(64);
    std::fill(unterminated.bytes.begin(), unterminated.bytes.begin() + 64, 'x');
    Native<decltype(::doOfflineOperation)>("doOfflineOperation")(serversdk::kStoreRecord,
                                                                 unterminated.bytes.data(), 64);
    EXPECT_EQ(unterminated.Code(), serversdk::kBadArgument) << "a record text with no end inside the buffer";
    EXPECT_TRUE(unterminated.GuardIntact());

    Guarded identity(8);
    // Here the failure is the return value, while doOfflineOperation above writes its code into
    // the buffer.
    EXPECT_EQ(Native<decltype(::getGameConstData)>("getGameConstData")(identity.bytes.data(), 8),
              serversdk::kTooLarge);
    EXPECT_TRUE(identity.GuardIntact());

    // Without a server a binding fails at once, as an event with a message.
    ASSERT_EQ(Native<decltype(::bindAccount)>("bindAccount")("social", 3), 1);
    // Twenty bytes have room for the type, the code and an empty text, but not for the message.
    // The reads below must keep that order, since each one moves the reader on.
    Guarded event(20);
    ASSERT_EQ(NextEvent(event), 1);
    serversdk::BufferReader reader(event.bytes.data(), event.size);
    EXPECT_EQ(reader.Int(), serversdk::kEventGameData);
    EXPECT_EQ(reader.Int(), serversdk::kTooLarge) << "the message did not fit";
    EXPECT_EQ(reader.Text(), "");
    EXPECT_TRUE(event.GuardIntact());

    // The event above has been taken, so a second bind is needed to have another one to fetch.
    ASSERT_EQ(Native<decltype(::bindAccount)>("bindAccount")("social", 3), 1);
    Guarded tiny(8);
    EXPECT_EQ(NextEvent(tiny), serversdk::kTooLarge) << "not even the failure fits";
    EXPECT_TRUE(tiny.GuardIntact());
    // Asked directly, because NextEvent would repeat the call through its whole wait on an answer
    // of 0.
    EXPECT_EQ(Native<decltype(::getEvent)>("getEvent")(tiny.bytes.data(), 8), 0) << "dropped, not kept";
}

TEST_F(ServerSdkTest, ListsKeepTheOrderOfAddingAndOperationsNeedALogin) {
    LogIn();
    KeepAccountUtils& binding = KeepAccountUtils::GetInstance();
    // True adds and false removes: a, b, c, b leaves a, b, c, as the second b neither repeats nor
    // moves the first, and removing a leaves b, c.
    for (const char* value : {"a", "b", "c", "b"})
        EXPECT_EQ(binding.DoOfflineOperationByList("L", value, true).code, 0);
    EXPECT_EQ(binding.DoOfflineOperationByList("L", "a", false).code, 0);
    EXPECT_EQ(binding.DoOfflineOperationByKey("K", "v").code, 0);
    EXPECT_EQ(binding.DoStoreOperation("not json").code, 0);
    EXPECT_EQ(binding.DoOfflineOperation(77).code, serversdk::kUnknownOperation);
    const auto data = nlohmann::ordered_json::parse(binding.LoadGameData().data);
    EXPECT_EQ(data["L"], nlohmann::ordered_json({"b", "c"}));
    EXPECT_EQ(data["K"], "v");
    EXPECT_EQ(data["32760"], "not json") << "a record that is no object is kept as text";

    EXPECT_EQ(Native<decltype(::init)>("init")(1, "/tmp", 1, "d", 11, 0, 3, "no address"), 0);
}

}  // namespace
}  // namespace account_test
