/** True only for plain functions: asynchronous and generator functions have other object descriptions. */
export function isFunction(value: unknown): value is (...args: unknown[]) => unknown {
  return Object.prototype.toString.call(value) === '[object Function]';
}
