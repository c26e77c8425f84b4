import { afterEach, describe, expect, it, vi } from 'vitest';
import { lmfLogger, type LogLevel } from './lmfLogger';

const methods = ['log', 'warn', 'dir', 'error', 'debug'] as const;

afterEach(() => {
  lmfLogger.updateConfig({ level: 'INFO', timestamps: false, showTrace: false });
  vi.restoreAllMocks();
});

describe('lmfLogger', () => {
  it.each<[LogLevel, string[]]>([
    ['NONE', []],
    ['ERROR', ['error']],
    ['WARN', ['warn', 'error']],
    ['INFO', ['log', 'warn', 'dir', 'error']],
    ['DEBUG', ['log', 'warn', 'dir', 'error', 'debug']],
  ])('at %s lets through %j', (level, through) => {
    const spies = Object.fromEntries(methods.map((method) => [method, vi.spyOn(console, method).mockImplementation(() => {})]));
    lmfLogger.updateConfig({ level });
    for (const method of methods) lmfLogger[method]('line');
    expect(methods.filter((method) => spies[method]!.mock.calls.length > 0)).toEqual(through);
  });

  it('starts at INFO, so debug lines are dropped', () => {
    expect(lmfLogger.config.level).toBe('INFO');
  });

  it('puts a bold timestamp first and a trace last when asked', () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    const trace = vi.spyOn(console, 'trace').mockImplementation(() => {});
    lmfLogger.updateConfig({ timestamps: true, showTrace: true, timestampFormatter: () => '9:5:3.7' });
    lmfLogger.log('opened', 3);
    expect(log).toHaveBeenCalledWith('%c9:5:3.7', 'font-weight: bold', 'opened', 3);
    expect(trace).toHaveBeenCalledWith('STACK TRACE: ');
  });

  it('writes the default timestamp without leading zeros', () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    vi.useFakeTimers({ now: new Date(2024, 0, 1, 9, 5, 3, 7) });
    lmfLogger.updateConfig({ timestamps: true });
    lmfLogger.log('x');
    vi.useRealTimers();
    expect(log.mock.calls[0]?.[0]).toBe('%c9:5:3.7');
  });
});
