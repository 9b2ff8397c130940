# -*- coding: utf-8 -*-
# Copyright 2026 Tarnwick. All rights reserved.
"""What oracle_account asks of keyturn on each database, decided from the account's status as
keyturn status --json gives it and the task's options; nothing here runs a program."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import re

# The first keyturn release that takes each option the module may pass on; an option not named
# here has been in keyturn since the collection's first release.
REQUIRED_VERSIONS = {
    'profile': (1, 1, 0),
}

# ORA-28007: the password cannot be reused.
PASSWORD_REUSED = 28007

# msg names every failing database, but its reasons only so far: the whole of each is in
# databases.
MAX_REASONS = 5
MAX_REASON_LENGTH = 200


def version_text(version):
    return '.'.join(str(part) for part in version)


def keyturn_version(output):
    """The version keyturn --version prints ('keyturn 1.0.4'), as a tuple; None if there is none."""
    found = re.match(r'\s*keyturn\s+(\d+)\.(\d+)\.(\d+)', output or '')
    return tuple(int(part) for part in found.groups()) if found else None


def versioned_options(params):
    """The options of a task that only a newer keyturn than the first takes."""
    return sorted(option for option in REQUIRED_VERSIONS if params.get(option) is not None)


def version_shortfall(params, version):
    """A sentence naming the task's options that the keyturn of `version` (None where it gave
    none) does not take yet; None if it takes them all."""
    short = [option for option in versioned_options(params)
             if version is None or version < REQUIRED_VERSIONS[option]]
    if not short:
        return None
    required = max(REQUIRED_VERSIONS[option] for option in short)
    found = 'gives no version' if version is None else 'is %s' % version_text(version)
    return '%s needs keyturn %s or later, and the keyturn run %s' % (
        ' and '.join(short), version_text(required), found)


def dictionary_name(name):
    """A name as the data dictionary keeps it: upper-cased unless in double quotes, as Oracle
    does."""
    if len(name) >= 2 and name.startswith('"') and name.endswith('"'):
        return name[1:-1]
    return name.upper()


def wanted_lock(state, status):
    """--lock, --unlock or None for the lock clause the account needs."""
    if state == 'locked' and (not status['locked'] or status['lock_timed']):
        return '--lock'
    if state == 'unlocked' and status['locked']:
        return '--unlock'
    return None


def wanted_value(params, status):
    """The keyturn option for the new value the account needs, and its secret; or (None, None)."""
    value = params['password'] if params['password'] is not None else params['password_hash']
    if value is not None:
        if params['update_password'] == 'on_expiry' and not status['expired']:
            return None, None
        return ('--password' if params['password'] is not None else '--hash'), value
    identified = params['identified']
    if identified == 'externally' and status['authentication'] != 'EXTERNAL':
        certificate = params['certificate']
        return ('--external=' + certificate if certificate else '--external'), None
    if identified == 'globally' and status['authentication'] != 'GLOBAL':
        return '--global=' + params['directory'], None
    return None, None


def wanted_profile(profile, status):
    """The options that give the account `profile`: none where it has it. A status that could
    not read the profile sets it, which changes nothing where it was so."""
    if profile is None:
        return []
    if status.get('profile') is not None and status['profile'] == dictionary_name(profile):
        return []
    return ['--profile', profile]


def wanted_change(params, status):
    """The alter options the account needs on one database, and the new value's secret."""
    options = []
    value_option, secret = wanted_value(params, status)
    if value_option:
        options.append(value_option)
    lock = wanted_lock(params['state'], status)
    if lock:
        options.append(lock)
    if params['expire'] and (not status['expired'] or status['in_grace']):
        options.append('--expire')
    options += wanted_profile(params.get('profile'), status)
    return tuple(options), secret


def reported_message(message, code, params):
    """keyturn's message for a result, without its trailing line feed, with what a refused
    password may mean when the module could not tell whether it was new."""
    message = (message or '').rstrip('\n')
    new_value = params.get('password') is not None or params.get('password_hash') is not None
    if code == PASSWORD_REUSED and new_value and params.get('update_password') == 'always':
        message += (' (the account may already have this password: with update_password=always'
                    ' it is set on every run, as a password cannot be read back to compare)')
    return message


def one_line(text, limit=MAX_REASON_LENGTH):
    text = ' '.join(text.split())
    return text if len(text) <= limit else text[:limit - 3].rstrip() + '...'


def failure_message(failed, results):
    """msg for a task that failed on the aliases `failed`: each one with its reason, as far as
    the bounds allow."""
    reasons = ['%s: %s' % (alias, one_line(results[alias]['message']) or 'no reason given')
               for alias in failed[:MAX_REASONS]]
    if len(failed) > MAX_REASONS:
        reasons.append('%d more in failed_databases' % (len(failed) - MAX_REASONS))
    if len(failed) == 1:
        return 'keyturn failed on %s' % reasons[0]
    return 'keyturn failed on %d databases: %s' % (len(failed), '; '.join(reasons))


def status_text(status, params):
    """The account's status as the diff's before shows it."""
    lines = ['account_status: %s' % status['account_status'],
             'authentication: %s' % status['authentication'],
             'expiry_date: %s' % (status['expiry_date'] or 'none')]
    if params.get('profile') is not None:
        lines.append('profile: %s' % (status.get('profile') or 'unknown'))
    return '\n'.join(lines) + '\n'
