#pragma once

#include <QString>

// What the program says, written out apart from its own copy so that a changed text shows.
namespace expected {

inline const QString InvalidCode = QStringLiteral("无效的提取码或地址不正确");
inline const QString Unreachable = QStringLiteral("无法连接Norvo服务器，请检查网络后重试");
inline const QString NoAnswer = QStringLiteral("Norvo服务器没有响应，请稍后重试");
inline const QString Unreadable = QStringLiteral("无法读取Norvo服务器的回复，请重试");
inline const QString NoAddresses = QStringLiteral("Norvo服务器的回复中没有下载地址");
inline const QString LinkTooLong = QStringLiteral("分享地址太长");
inline const QString TooLarge = QStringLiteral("Norvo服务器的回复太大，无法读取");
inline const QString ProxyRefused = QStringLiteral("代理服务器拒绝了登录，请检查代理设置");
inline QString httpError(int status)
{
    return QStringLiteral("Norvo服务器返回错误（HTTP %1），请稍后重试").arg(status);
}
// How a send to aria2 went, before what aria2 said.
inline const QString Aria2Refused = QStringLiteral("aria2拒绝了请求：");
inline const QString Aria2Unreachable = QStringLiteral("无法连接aria2：");
inline const QString Aria2NoAnswer = QStringLiteral("aria2没有响应");
inline const QString Aria2Unreadable = QStringLiteral("无法读取aria2的回复");
inline QString aria2HttpError(int status)
{
    return QStringLiteral("aria2返回错误（HTTP %1）").arg(status);
}
inline QString aria2Sent(const QString& gid)
{
    return QStringLiteral("已发送到aria2（任务 %1）").arg(gid);
}
// The result box's own menu entries.
inline const QString CopyAll = QStringLiteral("复制全部下载地址");
inline const QString OpenThis = QStringLiteral("打开此地址");
inline const QString SendToAria2 = QStringLiteral("发送到aria2下载");
// The line before each download address in the result.
inline const QString Label = QStringLiteral("真实下载地址:");
// The command line's last line after a usage error.
inline const QString TryHelp = QStringLiteral("Try 'norvohelper-mini --help' for more information.");

} // namespace expected
