/*
 * Prepares a test program so that it runs in a temporary home with a fake login item, and supplies
 * fakes that answer from fields set by the test. The preparation is registered during static
 * initialization and carried out by googletest before the first test. The fakes for the login
 * item, screen capture and accessibility trust hold state: a call is recorded first, then may
 * change the status, and the result reflects that change. The remaining desktop calls give fixed
 * answers, mostly failure or nothing.
 */
#include "AppBaseTestSupport.h"

#include "app/base/Preferences.h"
#include "platform/api/Defaults.h"
#include "platform/api/Paths.h"
#include "platform/api/Value.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// googletest finds PrintTo through the argument's namespace, so this overload has to be global
// like QString, and the one for Value has to sit in platform.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

void platform::PrintTo(const Value& value, std::ostream* out) { *out << platform::toJson(value).constData(); }

namespace testing_app_base {

namespace {

// Gives the run a home of its own and puts the fake login item in place before any test runs.
class AppBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A fatal failure here keeps googletest from running the tests, so none of them can write
        // into the real home directory.
        ASSERT_TRUE(home.isValid());
        platform::paths::setHome(home.path());
        platform::LoginItemService::install(&fakeLoginItem());
    }

private:
    // QTemporaryDir deletes its directory when destroyed, so it is a member in order to last as
    // long as the environment does.
    QTemporaryDir home;
};

// The variable exists for its initializer, which registers the environment before main starts.
// googletest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AppBaseEnvironment);

}  // namespace

void clearStoredDefaults() {
    platform::Defaults& defaults = platform::Defaults::standard();
    for (const auto& [key, value] : defaults.persistentDomain()) defaults.remove(key);
}

// The parameter has the same name as the member. Inside the lambda only this->onPost reaches the
// stored callback, because the parameter is not captured and is gone once the constructor returns.
PrefsChangedRecorder::PrefsChangedRecorder(std::function<void()> onPost) : onPost(std::move(onPost)) {
    token = platform::NotificationCenter::defaultCenter().addObserver(NotificationName::briselPrefsChanged,
                                                                      [this](const platform::Notification&) {
                                                                          // The count goes up before the callback runs, so a
                                                                          // callback that asks for count() already sees the
                                                                          // current post included.
                                                                          ++posts;
                                                                          if (this->onPost) this->onPost();
                                                                      });
}

PrefsChangedRecorder::~PrefsChangedRecorder() {
    // The observer holds a pointer to this recorder, so it must be removed before the object
    // disappears.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

platform::LoginItemStatus FakeLoginItem::status() const { return currentStatus; }

// The order matters to tests: the call is counted, then onChange runs while the old status still
// stands, and only then is the outcome decided. A set failure is returned as the error text, and
// an empty optional means success.
std::optional<QString> FakeLoginItem::registerItem() {
    ++registerCalls;
    if (onChange) onChange();
    if (failure) return failure;
    currentStatus = platform::LoginItemStatus::Enabled;
    return std::nullopt;
}

std::optional<QString> FakeLoginItem::unregisterItem() {
    ++unregisterCalls;
    if (onChange) onChange();
    if (failure) return failure;
    currentStatus = platform::LoginItemStatus::NotRegistered;
    return std::nullopt;
}

// Restores the initial field values, including the callback, which may refer to locals of a
// finished test.
void FakeLoginItem::reset() {
    currentStatus = platform::LoginItemStatus::NotRegistered;
    failure.reset();
    registerCalls = 0;
    unregisterCalls = 0;
    onChange = nullptr;
}

FakeLoginItem& fakeLoginItem() {
    // Built on first use, so the environment can install its address regardless of the order in
    // which files are initialized.
    static FakeLoginItem item;
    return item;
}

std::optional<platform::Value> FakeWindowServer::windowList(std::uint32_t, std::uint32_t) const {
    // An empty list is a successful answer with no windows, which differs from the empty optional
    // that windowImage returns.
    return platform::Value(platform::ValueList{});
}

std::optional<QImage> FakeWindowServer::windowImage(std::uint32_t, std::uint32_t, std::uint32_t) const {
    return std::nullopt;
}

// Only looks and never grants. The counter is mutable because the interface makes this call const.
bool FakeWindowServer::preflightScreenCaptureAccess() const {
    ++preflights;
    return granted;
}

bool FakeWindowServer::requestScreenCaptureAccess() {
    ++requests;
    // A grant sticks: after one successful request, later preflights return true as well.
    if (grantOnRequest) granted = true;
    return granted;
}

bool FakeAccessibility::isProcessTrusted(bool prompt) {
    checks.push_back(prompt);
    // Only a prompting check can grant. With grantOnPrompt set, the calls false, true, false
    // return false, true, true, and checks holds the same three arguments.
    if (prompt && grantOnPrompt) trusted = true;
    return trusted;
}

platform::AXElementRef FakeAccessibility::systemWide() { return nullptr; }
platform::AXElementRef FakeAccessibility::application(qint32) { return nullptr; }

platform::AXError FakeAccessibility::elementAtPosition(const platform::AXElementRef&, float, float,
                                                       platform::AXElementRef&) {
    // The output argument is left untouched, so callers have to go by the returned error.
    return platform::AXError::Failure;
}

platform::AXError FakeAccessibility::copyAttributeValue(const platform::AXElementRef&, const QString&,
                                                        std::optional<platform::AXValue>&) {
    return platform::AXError::Failure;
}

platform::AXError FakeAccessibility::copyActionNames(const platform::AXElementRef&,
                                                     std::optional<platform::AXValue>&) {
    return platform::AXError::Failure;
}

platform::AXError FakeAccessibility::performAction(const platform::AXElementRef&, const QString&) {
    return platform::AXError::Failure;
}

platform::AXError FakeAccessibility::getPid(const platform::AXElementRef&, qint32&) {
    return platform::AXError::Failure;
}

platform::AXError FakeAccessibility::setMessagingTimeout(const platform::AXElementRef&, float) {
    return platform::AXError::Failure;
}

std::vector<platform::RunningApplication> FakeWorkspace::runningApplications() const { return {}; }

std::optional<platform::RunningApplication> FakeWorkspace::runningApplication(qint32) const {
    return std::nullopt;
}

bool FakeWorkspace::activate(qint32) { return false; }

bool FakeWorkspace::open(const QUrl& url) {
    // Records the address and reports success without opening anything.
    opened.push_back(url);
    return true;
}

bool FakeWorkspace::openApplication(const QString&) { return false; }

}  // namespace testing_app_base
