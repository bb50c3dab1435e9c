#pragma once

#include <QString>

// What the result box says when a lookup gives no download addresses, in the window's language.
namespace app::messages {

inline const QString InvalidCode = QStringLiteral("无效的提取码或地址不正确");
inline const QString Unreachable = QStringLiteral("无法连接Norvo服务器，请检查网络后重试");
inline const QString NoAnswer = QStringLiteral("Norvo服务器没有响应，请稍后重试");
inline const QString Unreadable = QStringLiteral("无法读取Norvo服务器的回复，请重试");
inline const QString ProxyRefused = QStringLiteral("代理服务器拒绝了登录，请检查代理设置");
inline const QString NoAddresses = QStringLiteral("Norvo服务器的回复中没有下载地址");
inline const QString LinkTooLong = QStringLiteral("分享地址太长");
inline const QString TooLarge = QStringLiteral("Norvo服务器的回复太大，无法读取");

inline QString httpError(int status)
{
    return QStringLiteral("Norvo服务器返回错误（HTTP %1），请稍后重试").arg(status);
}

} // namespace app::messages
