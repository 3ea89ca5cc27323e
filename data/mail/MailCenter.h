#pragma once
// The data hub's small exchanges besides the data fetch: the player's mails (fetched once per run,
// claimed, their items granted and shown one popup at a time) and the once-per-installation deep
// link, whose answer can grant pictures shown like mail items. Main thread only.
//
// Every item is granted once: a mail already collected in this run adds no copies when a refetch
// after a failed claim brings it again, and a claim grants only the items not granted yet.

#include <memory>
#include <string>
#include <vector>

struct EmailItem {
    std::string key;  // the ItemType as decimal text
    std::string value;
};

class MailCenter {
public:
    // The process's mail center, made on first use and dropped by the process reset.
    [[nodiscard]] static MailCenter& Instance();

    // The global configuration entry that turns the mail fetch on ("1").
    static constexpr int kMailSwitchConfigId = 33;

    // The main menu's refresh: ReqeustGetEmails while entry 33 is "1".
    void OnMainMenuRefresh();
    void ReqeustGetEmails();
    void RequestReceiveMaills(const std::vector<int>& idsList, bool isHasEmailItem);
    // Queues the popup of the next granted item not shown yet.
    void ShowEmailItem(bool isDeeplink, bool isShowItemDesc);

    [[nodiscard]] bool IsCanDeepLink() const { return _isCanDeepLink; }
    // Set by the account layer once the login identity is known; an advertising id that arrived
    // before it is sent then.
    void SetIsCanDeepLink(bool value);
    void getGAIDEvent(const std::string& gaid);
    void ReqeustDeeplink();

    // Every item collected in this run, in arrival order.
    [[nodiscard]] std::vector<EmailItem> EmailItems() const;
    [[nodiscard]] int CurItemIndex() const { return _curItemIndex; }
    [[nodiscard]] bool IsGetEmail() const { return _isGetEmail; }

    // The mail popup's page data: key "," value "," 1|0 [",1"].
    [[nodiscard]] static std::string PopupData(const EmailItem& item, bool isDeeplink, bool isShowItemDesc);

    MailCenter() = default;
    MailCenter(const MailCenter&) = delete;
    MailCenter& operator=(const MailCenter&) = delete;

private:
    struct Collected {
        EmailItem item;
        int mailId = -1;  // -1: from the deep link
        bool granted = false;
        bool shown = false;
    };

    void OnMailsReply(int code, const std::string& data, const std::string& message);
    void OnClaimReply(const std::vector<int>& ids, int code);
    void OnDeeplinkReply(int code, const std::string& data);
    // Grants one item; pictures are collected into pictures.
    static void Grant(const EmailItem& item, std::vector<std::string>& pictures);
    [[nodiscard]] bool HasMail(int mailId) const;

    std::vector<Collected> _emailItemList;
    int _curItemIndex = -1;
    bool _isGetEmail = false;
    bool _isGetGAID = false;
    bool _isCanDeepLink = false;
    // Sent in this run: a failed attempt is not repeated until the next start.
    bool _isDeeplinkSent = false;
    std::string rdID;
    // Replies of requests sent before a process reset find the center gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
