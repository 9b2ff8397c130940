# -*- coding: utf-8 -*-
# Copyright 2026 Tarnwick. All rights reserved.
"""What oracle_account asks of keyturn, for each status a database may give and each task."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import pytest

from ansible_collections.tarnwick.keyturn.plugins.module_utils.account_change import (
    dictionary_name, failure_message, keyturn_version, reported_message, version_shortfall,
    wanted_change)

TASK = dict(state='present', password=None, password_hash=None, update_password='always',
            identified=None, certificate=None, directory=None, expire=False, profile=None)

OPEN = dict(account_status='OPEN', locked=False, lock_timed=False, expired=False,
            in_grace=False, authentication='PASSWORD', profile='DEFAULT')


def task(**options):
    return dict(TASK, **options)


def status(**fields):
    return dict(OPEN, **fields)


@pytest.mark.parametrize('asked, found, options, secret', [
    # Nothing asked changes nothing, whatever the account is like.
    (task(), status(locked=True, expired=True), (), None),
    (task(state='locked'), status(), ('--lock',), None),
    (task(state='locked'), status(locked=True), (), None),
    # A lock for a time after failed sign-ins ends by itself: locked makes it for good.
    (task(state='locked'), status(locked=True, lock_timed=True), ('--lock',), None),
    (task(state='unlocked'), status(locked=True, lock_timed=True), ('--unlock',), None),
    (task(state='unlocked'), status(), (), None),
    (task(password='pw'), status(), ('--password',), 'pw'),
    (task(password_hash='S:AB'), status(), ('--hash',), 'S:AB'),
    (task(password='pw', update_password='on_expiry'), status(), (), None),
    (task(password='pw', update_password='on_expiry'), status(expired=True, in_grace=True),
     ('--password',), 'pw'),
    (task(password='pw', state='unlocked'), status(locked=True), ('--password', '--unlock'),
     'pw'),
    (task(expire=True), status(), ('--expire',), None),
    (task(expire=True), status(expired=True), (), None),
    # In its grace period the password still signs in: expiring it ends the grace at once.
    (task(expire=True), status(expired=True, in_grace=True), ('--expire',), None),
    (task(identified='externally'), status(), ('--external',), None),
    (task(identified='externally', certificate='CN=a'), status(), ('--external=CN=a',), None),
    (task(identified='externally'), status(authentication='EXTERNAL'), (), None),
    (task(identified='globally', directory='CN=d'), status(), ('--global=CN=d',), None),
    (task(identified='globally', directory='CN=d'), status(authentication='GLOBAL'), (), None),
    # Profiles compare as the dictionary keeps their names.
    (task(profile='app_users'), status(), ('--profile', 'app_users'), None),
    (task(profile='default'), status(), (), None),
    (task(profile='DEFAULT'), status(), (), None),
    (task(profile='"default"'), status(), ('--profile', '"default"'), None),
    (task(profile='"Mixed"'), status(profile='Mixed'), (), None),
    # A profile that could not be read is set: that changes nothing where it was so already.
    (task(profile='DEFAULT'), status(profile=None), ('--profile', 'DEFAULT'), None),
    (task(profile='APP_USERS', state='locked', expire=True), status(),
     ('--lock', '--expire', '--profile', 'APP_USERS'), None),
])
def test_wanted_change(asked, found, options, secret):
    assert wanted_change(asked, found) == (options, secret)


def test_a_status_without_profiles_sets_the_profile():
    found = status()
    del found['profile']
    assert wanted_change(task(profile='DEFAULT'), found) == (('--profile', 'DEFAULT'), None)


@pytest.mark.parametrize('name, kept', [
    ('scott', 'SCOTT'), ('Scott', 'SCOTT'), ('"Scott"', 'Scott'), ('"', '"'), ('"a', '"A'),
])
def test_dictionary_name(name, kept):
    assert dictionary_name(name) == kept


@pytest.mark.parametrize('output, version', [
    ('keyturn 1.0.4\n', (1, 0, 4)),
    ('keyturn 1.10.0', (1, 10, 0)),
    ('keyturn 2.0.0~rc1\n', (2, 0, 0)),
    ('', None),
    (None, None),
    ('zel 1.0.4', None),
    ('keyturn: error: unknown option', None),
])
def test_keyturn_version(output, version):
    assert keyturn_version(output) == version


@pytest.mark.parametrize('asked, version, shortfall', [
    (task(), None, None),
    (task(state='locked'), (1, 0, 4), None),
    (task(profile='APP_USERS'), (1, 1, 0), None),
    (task(profile='APP_USERS'), (1, 10, 0), None),
    (task(profile='APP_USERS'), (1, 0, 4),
     'profile needs keyturn 1.1.0 or later, and the keyturn run is 1.0.4'),
    (task(profile='APP_USERS'), None,
     'profile needs keyturn 1.1.0 or later, and the keyturn run gives no version'),
])
def test_version_shortfall(asked, version, shortfall):
    assert version_shortfall(asked, version) == shortfall


@pytest.mark.parametrize('message, code, asked, reported', [
    ('ORA-01017: invalid username/password; logon denied\n', 1017, task(),
     'ORA-01017: invalid username/password; logon denied'),
    ('User SCOTT changed: account locked', 0, task(), 'User SCOTT changed: account locked'),
    ('', 0, task(), ''),
    (None, 0, task(), ''),
    ('ORA-28007: the password cannot be reused\n', 28007, task(password='pw'),
     'ORA-28007: the password cannot be reused (the account may already have this password:'
     ' with update_password=always it is set on every run, as a password cannot be read back'
     ' to compare)'),
    # Where only expired passwords were set, reuse is no sign that the password was the same.
    ('ORA-28007: the password cannot be reused', 28007,
     task(password='pw', update_password='on_expiry'),
     'ORA-28007: the password cannot be reused'),
    ('ORA-28007: the password cannot be reused', 28007, task(),
     'ORA-28007: the password cannot be reused'),
])
def test_reported_message(message, code, asked, reported):
    assert reported_message(message, code, asked) == reported


def results_failing(count, message='ORA-01017: invalid username/password; logon denied'):
    return dict(('DB%d' % number, dict(message=message)) for number in range(count))


def test_one_failure_names_its_database_and_reason():
    assert failure_message(['DB0'], results_failing(1)) == \
        'keyturn failed on DB0: ORA-01017: invalid username/password; logon denied'


def test_a_reason_on_several_lines_is_one_line():
    results = results_failing(1, 'Dba Connection failed with following error:\nORA-01017: x')
    assert failure_message(['DB0'], results) == \
        'keyturn failed on DB0: Dba Connection failed with following error: ORA-01017: x'


def test_several_failures_are_counted_and_bounded():
    failed = ['DB%d' % number for number in range(8)]
    message = failure_message(failed, results_failing(8, 'E' * 1000))
    assert message.startswith('keyturn failed on 8 databases: DB0: EEE')
    assert message.endswith('; 3 more in failed_databases')
    assert 'DB4: ' in message and 'DB5: ' not in message
    assert len(message) < 5 * 210 + 100


def test_a_failure_without_text_says_so():
    assert failure_message(['DB0'], results_failing(1, '')) == \
        'keyturn failed on DB0: no reason given'
